/*
 * Turns the text of an animation file into a MeshAnimation, or refuses it with a reason. Load
 * finds the file, looks its version up in a weak cache and, on a miss, reads the bytes and passes
 * them to Read. Read takes the lines strictly in order and checks each count before reading the
 * lists that depend on it. Refusals go through Refuse, which reports them and yields null.
 * Animations of the same unchanged file share their data.
 */
#include "game/effects/AnimationFile.h"

#include "framework/core/DebugOutput.h"
#include "game/effects/MeshAnimation.h"
#include "game/services/GameTextLines.h"
#include "game/services/WeakCache.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/PathResolver.h"
#include "platform/system/WarningOutput.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <vector>

namespace Vorn::AnimationFile
{

namespace
{

// A file as it is now: its place on disk, size and time of the last change.
using FileVersion = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;

// A line of exactly two words, else 0, 0.
FloatPoint Pair(std::istream& in)
{
    // The line is used up even when it is malformed, so the lines after it keep their meaning.
    const std::vector<std::string> words = Words(ReadTextLine8(in));
    if (words.size() != 2)
        return {};
    return {ReadFloat(words[0]), ReadFloat(words[1])};
}

// A file that is there but cannot be used is also told to the user, in one line.
std::unique_ptr<MeshAnimation> Refuse(const std::string& path, const std::string& reason,
                                      std::string* problem, bool present = true)
{
    const std::string text = path + ": " + reason;
    DebugOutput::Write("animation refused: " + text + "\n");
    // A missing file goes only to the debug output and to problem; the user is warned just about
    // one that exists.
    if (present)
        Platform::WarningOutput::Write(text + "; the animation is not played");
    if (problem)
        *problem = text;
    return nullptr;
}

// Values count only in full groups: two words set the place, a third the angle, a fourth and fifth
// together the scale, a sixth the alpha. A line without an angle keeps that of the key frame
// before.
MeshKeyFrame ReadKeyFrame(std::istream& in, float previousAngle)
{
    const std::vector<std::string> words = Words(ReadTextLine8(in));
    MeshKeyFrame key;
    key.angle = previousAngle;
    if (words.size() >= 2)
    {
        key.x = ReadFloat(words[0]);
        key.y = ReadFloat(words[1]);
    }
    if (words.size() >= 3)
    {
        // The file's angles turn the other way.
        key.angle = std::fmod(-ReadFloat(words[2]), 360.0f);
        // Brings the angle into one positive turn: 90 in the file becomes -90 and then 270, and
        // 370 becomes -10 and then 350.
        if (key.angle < 0)
            key.angle += 360;
        // An infinite or NaN word leaves fmod as NaN, which the comparison above lets through.
        if (!std::isfinite(key.angle))
            key.angle = 0;
    }
    if (words.size() >= 5)
    {
        key.scaleX = ReadFloat(words[3]);
        key.scaleY = ReadFloat(words[4]);
    }
    if (words.size() >= 6)
        key.alpha = ReadFloat(words[5]);
    return key;
}

} // namespace

std::unique_ptr<MeshAnimation> Load(const std::string& path, std::string* problem)
{
    const auto host = Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data);
    if (!host)
        return Refuse(path, "cannot be read", problem, false);
    // A file read while an animation of it plays is not read again; once changed, it is.
    static WeakCache<FileVersion, MeshAnimationData> files;
    // Takes the errors of both calls below, which would otherwise throw if the file vanished after
    // it was found.
    std::error_code error;
    const FileVersion version{host->string(), std::filesystem::file_size(*host, error),
                              std::filesystem::last_write_time(*host, error)};
    const std::shared_ptr<const MeshAnimationData> data = files.Get(
        version,
        [&]() -> std::shared_ptr<const MeshAnimationData>
        {
            std::string bytes;
            std::string why;
            if (!Platform::DataFileOpener::Read(*host, Platform::DataKind::Animation, bytes, why))
            {
                // An empty reason is treated as a file that is not there, so the user gets no
                // warning.
                Refuse(path, why.empty() ? "cannot be read" : why, problem, !why.empty());
                return nullptr;
            }
            std::istringstream in(bytes);
            const std::unique_ptr<MeshAnimation> read = Read(in, path, problem);
            // Only the data is kept; the animation made by Read is dropped, and each caller of
            // Load gets one of its own.
            return read ? read->GetData() : nullptr;
        });
    return data ? std::make_unique<MeshAnimation>(data) : nullptr;
}

std::unique_ptr<MeshAnimation> Read(std::istream& in, const std::string& path, std::string* problem)
{
    const std::string first = ReadTextLine8(in);
    if (Words(first).empty())
        return Refuse(path, "no key frames", problem);
    // The line holds the last index, not the count: 0 means one key frame, and 9999 is the highest
    // accepted.
    const long last = std::atol(first.c_str());
    if (last < 0 || last >= kMaxKeyFrames)
        return Refuse(path, "key frame count out of range", problem);
    const float speed = ReadFloat(ReadTextLine8(in));

    std::vector<MeshKeyFrame> keys;
    // Each key frame gets the angle of the one before, the first gets 0.
    for (long i = 0; i <= last; ++i)
        keys.push_back(ReadKeyFrame(in, keys.empty() ? 0.0f : keys.back().angle));

    const std::string countLine = ReadTextLine8(in);
    int triangles = 0;
    std::vector<FloatPoint> uvs;
    // Without this line the animation is still valid, with key frames but no triangles.
    if (!countLine.empty())
    {
        const long count = std::atol(countLine.c_str());
        if (count < 0 || count > kMaxTriangles)
            return Refuse(path, "triangle count out of range", problem);
        // Each count may pass alone and fail here: 100 key frames of 1000 triangles are just
        // allowed, 101 are refused.
        if ((last + 1) * count > kMaxKeyFrameTriangles)
            return Refuse(path,
                          std::to_string(last + 1) + " key frames of " + std::to_string(count) +
                              " triangles are more than " + std::to_string(kMaxKeyFrameTriangles),
                          problem);
        triangles = static_cast<int>(count);
        for (int i = 0; i < 3 * triangles; ++i)
            uvs.push_back(Pair(in));
        // The offsets follow after all texture coordinates, one key frame at a time: two triangles
        // take 6 coordinate lines, then 6 offset lines per key frame.
        for (MeshKeyFrame& key : keys)
            for (int i = 0; i < 3 * triangles; ++i)
                key.vertexOffsets.push_back(Pair(in));
    }
    return std::make_unique<MeshAnimation>(path, speed, std::move(keys), std::move(uvs), triangles);
}

} // namespace Vorn::AnimationFile
