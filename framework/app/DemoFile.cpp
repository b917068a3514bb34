/*
 * Converts a demo recording between its members and the bytes of its file, and finds numbered demo
 * files in a folder. Write encodes in memory and hands the bytes over in one piece; Read gathers
 * the whole file and passes it to Decode. FieldReader and ByteSink are the two mirrored ends of
 * the little-endian format, so the order of fields in Decode must match that of EncodeHead. Decode
 * changes the object only after everything has been checked.
 */
#include "framework/app/DemoFile.h"

#include "framework/core/Paths.h"
#include "framework/resources/LooseFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/PathResolver.h"
#include "platform/system/RefusalCapture.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Vorn
{

const char* const DemoFile::kInvalid = "Invalid demo file.";

namespace
{

// Reads little-endian fields from bytes it does not own; every read checks what is left.
class FieldReader
{
public:
    FieldReader(const uint8_t* bytes, size_t size) : at(bytes), left(size) {}

    size_t Left() const { return left; }

    bool Take(size_t count, const uint8_t*& out)
    {
        // The count is compared with what is left before the pointer moves, so a huge count from
        // the file cannot carry it past the end. A failed read consumes nothing.
        if (count > left)
            return false;
        out = at;
        at += count;
        left -= count;
        return true;
    }
    bool U16(uint16_t& value) { return Number(value); }
    bool U32(uint32_t& value) { return Number(value); }

private:
    template <typename T> bool Number(T& value)
    {
        const uint8_t* bytes = nullptr;
        if (!Take(sizeof(T), bytes))
            return false;
        value = 0;
        // Byte i supplies bits 8 * i and up, whatever the machine's own byte order: 78 EF BE 42
        // reads as 0x42BEEF78.
        for (size_t i = 0; i < sizeof(T); ++i)
            value |= T(T(bytes[i]) << (8 * i));
        return true;
    }

    // These two move together: left is the number of bytes readable from at.
    const uint8_t* at;
    size_t left;
};

// The marker block: a count, then names and updates; false when it holds fewer markers
// than it counts.
bool DecodeMarkers(const uint8_t* block, size_t size, std::vector<DemoMarker>& markers)
{
    FieldReader in(block, size);
    uint32_t count = 0;
    if (!in.U32(count))
        return false;
    // The count is not used to reserve memory. Each marker takes at least six bytes, so an
    // excessive count soon runs out of block and fails. As a signed number, a count with the top
    // bit set gives no markers.
    for (int32_t i = 0; i < int32_t(count); ++i)
    {
        if (in.Left() == 0)
            return false;
        uint16_t length = 0;
        const uint8_t* name = nullptr;
        uint32_t update = 0;
        if (!in.U16(length))
            return false;
        // A length with the top bit set reads as an empty name, as the stream's strings do.
        const size_t taken = int16_t(length) > 0 ? length : 0;
        if (!in.Take(taken, name) || !in.U32(update))
            return false;
        markers.push_back(
            {std::string(reinterpret_cast<const char*>(name), taken), int32_t(update)});
    }
    return true;
}

// The file's bytes gathered in memory.
struct ByteSink
{
    void U16(uint16_t value) { Number(value, 2); }
    void U32(uint32_t value) { Number(value, 4); }
    void Bytes(const uint8_t* bytes, size_t count) { out.insert(out.end(), bytes, bytes + count); }
    void Number(uint32_t value, int size)
    {
        // Lowest byte first, as FieldReader::Number expects it.
        for (int i = 0; i < size; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    }

    std::vector<uint8_t> out;
};

} // namespace

std::vector<uint8_t> DemoFile::Encode() const
{
    ByteSink sink;
    EncodeHead(sink, seed, productVersion, markers, runLength);
    // The stream comes last and has no length of its own; it runs to the end of the file.
    sink.Bytes(stream.data(), stream.size());
    // A member of a local object is not moved out implicitly, so without the move the buffer would
    // be copied.
    return std::move(sink.out);
}

bool DemoFile::Decode(const uint8_t* bytes, size_t size, const std::string& expectedVersion,
                      std::string& error)
{
    // All fields go into locals first, so a file refused halfway leaves the previous recording as
    // it was.
    FieldReader in(bytes, size);
    uint32_t magic = 0;
    uint32_t format = 0;
    uint32_t fileSeed = 0;
    uint16_t length = 0;
    const uint8_t* text = nullptr;
    // Set in advance for the plain early returns; a version mismatch replaces it and success
    // clears it.
    error = kInvalid;
    if (!in.U32(magic) || magic != kMagic || !in.U32(format) || !in.U32(fileSeed) ||
        !in.U16(length))
        return false;
    const size_t textLength = std::min<size_t>(length, kMaxVersionLength);
    if (!in.Take(textLength, text))
        return false;
    std::string version(reinterpret_cast<const char*>(text), textLength);
    // The text ends at its first zero byte. When there is none, find gives npos and the minimum
    // keeps the full length.
    version.resize(std::min(version.size(), version.find('\0')));
    if (version != expectedVersion)
    {
        error = "This demo file appears to be for '" + version + "'";
        return false;
    }

    std::vector<DemoMarker> fileMarkers;
    // Format 1 has no marker block; its run length follows the version text directly and the
    // markers end up empty.
    if (format >= 2)
    {
        uint32_t blockSize = 0;
        const uint8_t* block = nullptr;
        // The block must leave room for what follows it.
        if (!in.U32(blockSize) || blockSize >= in.Left() || !in.Take(blockSize, block) ||
            !DecodeMarkers(block, blockSize, fileMarkers))
            return false;
    }
    uint32_t length32 = 0;
    const uint8_t* rest = nullptr;
    // A file that ends at the run length, with no stream byte after it, is refused.
    if (!in.U32(length32) || in.Left() == 0)
        return false;
    const size_t streamSize = in.Left();
    // Cannot fail, as it asks for exactly what is left.
    in.Take(streamSize, rest);

    seed = fileSeed;
    productVersion = version;
    markers = std::move(fileMarkers);
    runLength = length32;
    stream.assign(rest, rest + streamSize);
    error.clear();
    return true;
}

bool DemoFile::Write(const std::string& path) const
{
    // The per-user folder may not exist yet; a recording is not lost for it.
    CreateDirectories(GetFileDir(path));
    // The lookup comes after the folder is made, and without a resulting path nothing is encoded
    // or written.
    const auto host = Platform::PathResolver::Shared().ForCreate(path);
    if (!host)
        return false;
    // Private, as the players' files are: a demo holds what was typed.
    const std::vector<uint8_t> bytes = Encode();
    return Platform::WriteOwnFileAtomically(
        *host, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DemoFile::Read(const std::string& path, const std::string& expectedVersion, std::string& error)
{
    // Must exist before the open, because its remark is added to the error when the open fails.
    Platform::RefusalCapture refusals;
    std::FILE* file = LooseFile::Open(path, "rb");
    if (file == nullptr)
    {
        error = "Demo file not found: " + path + refusals.TakeRemark();
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    // An empty file leaves no bytes, and Decode then refuses it at the magic number.
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return Decode(bytes.data(), bytes.size(), expectedVersion, error);
}

int DemoFile::FindNumbered(const std::string& folder, const std::string& base, int keep,
                           bool deleteOldest)
{
    // Being ordered and free of duplicates, the set gives the lowest number at its front, the
    // highest at its back and a count of distinct numbers.
    std::set<int> numbers;
    for (const auto& match : LooseFile::FindMatches(folder + base + "*.dmo"))
    {
        const std::string name = LooseFile::NarrowName(match.filename().string());
        if (name.size() <= base.size())
            continue;
        const char* digits = name.c_str() + base.size();
        char* end = nullptr;
        const long number = std::strtol(digits, &end, 10);
        // When strtol reads nothing, end stays at digits and the file is not counted. With base
        // "demo", "demo12.dmo" gives 12 and "demoX.dmo" is passed over.
        if (end != digits)
            numbers.insert(int(std::clamp<long>(number, INT32_MIN, INT32_MAX)));
    }
    if (numbers.empty())
        return 0;
    // One file at most goes per call: with 3, 4 and 5 present and keep at 3, number 3 is deleted
    // and 5 returned.
    if (deleteOldest && int(numbers.size()) >= keep)
        std::remove(
            LooseFile::Resolve(folder + base + std::to_string(*numbers.begin()) + ".dmo").c_str());
    // Taken from the numbers gathered before the deletion, so the result does not drop to 0 when
    // the deleted file was the sole one.
    return *numbers.rbegin();
}

} // namespace Vorn
