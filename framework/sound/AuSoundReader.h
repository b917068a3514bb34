#pragma once

#include "framework/resources/PakFile.h"
#include "framework/sound/SoundBufferFactory.h"

#include <cstdint>

namespace Vorn
{

// Reads a Sun AU file: 8-bit mu-law (decoded to 16-bit samples) or 8-bit linear.
class AuSoundReader
{
public:
    // The data size is cut to the bytes the file holds and to maxBytes of output.
    static bool Read(PakFileHandle* file, const SoundBufferFactory& create, uint32_t maxBytes);

    // The 16-bit sample of one mu-law byte.
    static int16_t MuLawSample(uint8_t byte);
};

} // namespace Vorn
