/*
 * Assembles integers byte by byte from a pak file, so the host's byte order does not matter, and
 * leaves the output value untouched when the bytes run out.
 */
#include "framework/sound/SoundFileBytes.h"

#include <cstdio>

namespace Vorn
{

namespace
{

template <size_t N> bool ReadBytes(PakFileHandle* file, uint8_t (&bytes)[N])
{
    return PakRead(bytes, 1, N, file) == N;
}

} // namespace

bool SoundFileBytes::ReadLe16(PakFileHandle* file, uint16_t& value)
{
    uint8_t b[2];
    if (!ReadBytes(file, b))
        return false;
    // Low byte first: 0x22 0x56 gives 0x5622, which is 22050.
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool SoundFileBytes::ReadLe32(PakFileHandle* file, uint32_t& value)
{
    uint8_t b[4];
    if (!ReadBytes(file, b))
        return false;
    // Widened to unsigned before shifting, since a top byte of 0x80 or more would not fit a signed
    // int.
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool SoundFileBytes::ReadLe64(PakFileHandle* file, uint64_t& value)
{
    uint32_t low, high;
    if (!ReadLe32(file, low) || !ReadLe32(file, high))
        return false;
    value = uint64_t(high) << 32 | low;
    return true;
}

bool SoundFileBytes::ReadBe32(PakFileHandle* file, uint32_t& value)
{
    uint8_t b[4];
    if (!ReadBytes(file, b))
        return false;
    value = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
    return true;
}

uint64_t SoundFileBytes::Remaining(PakFileHandle* file)
{
    // Measured by seeking to the end and back; a failed seek or position counts as nothing left.
    const long here = PakTell(file);
    if (here < 0 || PakSeek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = PakTell(file);
    PakSeek(file, here, SEEK_SET);
    return end > here ? uint64_t(end - here) : 0;
}

} // namespace Vorn
