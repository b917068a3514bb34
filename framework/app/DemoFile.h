#pragma once

#include "framework/app/DemoMarker.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

// A demo file (".dmo"): the random seed of the run, the product version it was recorded
// with, the named markers, the run's length in updates and the command stream. Numbers are
// little-endian and packed:
//   magic 0x42BEEF78, format version (2 when written), seed, u16 version length L,
//   L bytes of version text, [format 2 and up: u32 marker block size M, M bytes of markers
//   (i32 count, then each: u16 name length, name, i32 update)], u32 run length, and the
//   stream's bytes to the end of the file.
// Reading checks every size against the bytes present and allocates nothing from a size
// it has not checked.
class DemoFile
{
public:
    static constexpr uint32_t kMagic = 0x42BEEF78;
    static constexpr uint32_t kFormatVersion = 2;
    static constexpr size_t kMaxVersionLength = 255;

    uint32_t seed = 0;
    std::string productVersion;
    std::vector<DemoMarker> markers;
    uint32_t runLength = 0;
    std::vector<uint8_t> stream;

    // The file's bytes, in the format version written.
    std::vector<uint8_t> Encode() const;
    // Everything before the stream, in the format version written, into a sink with
    // U16(uint16_t), U32(uint32_t) and Bytes(const uint8_t*, size_t). Allocates nothing of
    // its own (the crash path writes through it).
    template <typename Sink>
    static void EncodeHead(Sink& sink, uint32_t seed, const std::string& productVersion,
                           const std::vector<DemoMarker>& markers, uint32_t runLength);
    // Fills this from a file's bytes; false with the error text when they are not a demo of
    // the expected product version.
    bool Decode(const uint8_t* bytes, size_t size, const std::string& expectedVersion,
                std::string& error);

    // Makes the file's folder when it is missing; false when the file cannot be written.
    bool Write(const std::string& path) const;
    bool Read(const std::string& path, const std::string& expectedVersion, std::string& error);

    // The highest number among the files "<base><number>.dmo" of the folder (0 when there
    // are none); with deleteOldest, the lowest-numbered one is deleted first once keep or
    // more numbers exist.
    static int FindNumbered(const std::string& folder, const std::string& base, int keep,
                            bool deleteOldest);

    static const char* const kInvalid;

private:
    template <typename Sink> static void PutText(Sink& sink, const std::string& text)
    {
        sink.U16(uint16_t(text.size()));
        sink.Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};

template <typename Sink>
void DemoFile::EncodeHead(Sink& sink, uint32_t seed, const std::string& productVersion,
                          const std::vector<DemoMarker>& markers, uint32_t runLength)
{
    sink.U32(kMagic);
    sink.U32(kFormatVersion);
    sink.U32(seed);
    PutText(sink, productVersion);
    // The marker block: a count, then each name (16-bit length and bytes) and update.
    size_t blockSize = 4;
    for (const DemoMarker& marker : markers)
        blockSize += 2 + marker.name.size() + 4;
    sink.U32(uint32_t(blockSize));
    sink.U32(uint32_t(markers.size()));
    for (const DemoMarker& marker : markers)
    {
        PutText(sink, marker.name);
        sink.U32(uint32_t(marker.update));
    }
    sink.U32(runLength);
}

} // namespace Vorn
