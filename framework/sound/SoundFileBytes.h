#pragma once

#include "framework/resources/PakFile.h"

#include <cstdint>

namespace Vorn
{

// Small readers of integers from an open file of the archive-aware file calls.
class SoundFileBytes
{
public:
    static bool ReadLe16(PakFileHandle* file, uint16_t& value);
    static bool ReadLe32(PakFileHandle* file, uint32_t& value);
    static bool ReadLe64(PakFileHandle* file, uint64_t& value);
    static bool ReadBe32(PakFileHandle* file, uint32_t& value);
    // Bytes from the current position to the end of the file; the position is kept.
    static uint64_t Remaining(PakFileHandle* file);
};

} // namespace Vorn
