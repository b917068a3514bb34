/*
 * Plays a mesh animation by blending neighbouring key frames into a list of textured triangles.
 * The key frames and texture coordinates sit in constant data that several animations can share,
 * while time, origin, colour and vertices belong to each one. Advance moves the time and rebuilds
 * the vertex positions; offset, scale, alpha and angle are worked out from the current time when
 * asked for.
 */
#include "game/effects/MeshAnimation.h"

#include "game/services/GameGlobals.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

std::shared_ptr<const MeshAnimationData> MakeData(std::string path, float speed,
                                                  std::vector<MeshKeyFrame> keyFrames,
                                                  std::vector<FloatPoint> uvs, int triangles)
{
    auto data = std::make_shared<MeshAnimationData>();
    data->path = std::move(path);
    // A negative or non-finite speed becomes 0, so the time never runs backwards or turns into
    // NaN.
    data->speed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
    data->keyFrames = std::move(keyFrames);
    // At least one key frame is guaranteed, which keeps count - 1 a valid index everywhere below.
    if (data->keyFrames.empty())
        data->keyFrames.emplace_back();
    data->textureCoordinates = std::move(uvs);
    data->triangleCount = std::max(0, triangles);
    return data;
}

} // namespace

MeshAnimation::MeshAnimation(std::string file, float keySpeed, std::vector<MeshKeyFrame> keys,
                             std::vector<FloatPoint> uvs, int triangles)
    : MeshAnimation(MakeData(std::move(file), keySpeed, std::move(keys), std::move(uvs), triangles))
{
}

MeshAnimation::MeshAnimation(std::shared_ptr<const MeshAnimationData> shared)
    : data(std::move(shared))
{
    const auto triangles = static_cast<size_t>(data->triangleCount);
    const std::vector<FloatPoint>& uvs = data->textureCoordinates;
    vertices.resize(triangles * 3, TexturedVertex{0, 0, 0, 0, 0xFFFFFFFF});
    // A triangle's vertices come from its three lines in reverse order.
    for (size_t j = 0; j < triangles; ++j)
        for (size_t k = 0; k < 3; ++k)
        {
            const size_t line = 3 * j + 2 - k;
            if (line < uvs.size())
            {
                vertices[3 * j + k].u = uvs[line].x;
                vertices[3 * j + k].v = uvs[line].y;
            }
        }
    UpdateVertices();
}

MeshAnimation::Bracket MeshAnimation::Around() const
{
    const int count = GetKeyFrameCount();
    // Time is counted in key frames: 2.25 gives key frame 2 and fraction 0.25, a quarter of the
    // way from key frame 1 to 2. At 0.5 the first pass holds key frame 0, while later passes blend
    // from the last key frame into it.
    const int i = std::clamp(static_cast<int>(time), 0, count - 1);
    const float fraction = time - static_cast<float>(i);
    // Before key frame 0 there is nothing on the first pass, the last key frame after it.
    int p = i - 1;
    if (p < 0)
        p = firstPass ? i : count - 1;
    return {static_cast<size_t>(p), static_cast<size_t>(i), fraction};
}

template <typename Read> float MeshAnimation::Interpolate(Read read) const
{
    const Bracket at = Around();
    const float from = read(data->keyFrames[at.from]);
    return from + (read(data->keyFrames[at.to]) - from) * at.fraction;
}

void MeshAnimation::Advance()
{
    const auto count = static_cast<float>(GetKeyFrameCount());
    time += data->speed * gUpdateStep;
    if (looping)
    {
        if (time >= count)
            firstPass = false;
        // The remainder is kept so that the loop stays even: with 4 key frames, 4.5 becomes 0.5.
        time = time >= count ? std::fmod(time, count) : time;
    }
    else
        time = std::min(time, count - 1);
    UpdateVertices();
}

bool MeshAnimation::IsFinished() const
{
    // Exact comparison works because Advance caps the time at this very value.
    return !looping && time == static_cast<float>(GetKeyFrameCount() - 1);
}

void MeshAnimation::JumpToEnd()
{
    // Changes only the time; the vertices follow at the next Advance or SetOrigin.
    time = static_cast<float>(GetKeyFrameCount() - 1);
}

void MeshAnimation::SetOrigin(float x, float y)
{
    originX = x;
    originY = y;
    UpdateVertices();
}

FloatPoint MeshAnimation::GetPositionOffset() const
{
    return {Interpolate([](const MeshKeyFrame& k) { return k.x; }),
            Interpolate([](const MeshKeyFrame& k) { return k.y; })};
}

FloatPoint MeshAnimation::GetScale() const
{
    return {Interpolate([](const MeshKeyFrame& k) { return k.scaleX; }),
            Interpolate([](const MeshKeyFrame& k) { return k.scaleY; })};
}

float MeshAnimation::GetAlpha() const
{
    return Interpolate([](const MeshKeyFrame& k) { return k.alpha; });
}

float MeshAnimation::GetAngle() const
{
    const Bracket at = Around();
    const float from = data->keyFrames[at.from].angle;
    // The shorter way round.
    float d = std::fmod(data->keyFrames[at.to].angle - from, 360.0f);
    if (d < 0)
        d += 360;
    const float e = 360 - d;
    // From 350 to 10, d is 20 and e is 340, so the step is 20. From 10 to 350, d is 340 and e is
    // 20, so the step is -20. A half turn goes forwards. The result is not brought back into
    // 0..360.
    const float step = std::fabs(e) < std::fabs(d) ? -e : d;
    return from + step * at.fraction;
}

void MeshAnimation::SetColor(const Color& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    const uint32_t packed = color.ToInt();
    for (TexturedVertex& vertex : vertices)
        vertex.color = packed;
}

void MeshAnimation::UpdateVertices()
{
    for (size_t j = 0; j < static_cast<size_t>(data->triangleCount); ++j)
        for (size_t k = 0; k < 3; ++k)
        {
            const size_t line = 3 * j + 2 - k;
            auto offset = [&](auto member)
            {
                return Interpolate(
                    [&](const MeshKeyFrame& key) {
                        // A key frame with too few offsets counts as 0 for the missing lines, so
                        // blending still works between key frames of different lengths.
                        return line < key.vertexOffsets.size() ? key.vertexOffsets[line].*member
                                                               : 0.0f;
                    });
            };
            // Offsets are fractions of the screen: 0.1 on a width of 1000 moves the vertex 100
            // from the origin.
            vertices[3 * j + k].x = originX + offset(&FloatPoint::x) * gScreenWidth;
            vertices[3 * j + k].y = originY + offset(&FloatPoint::y) * gScreenHeight;
        }
}

} // namespace Vorn
