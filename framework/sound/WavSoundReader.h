#pragma once

#include "framework/resources/PakFile.h"
#include "framework/sound/SoundBufferFactory.h"

#include <cstdint>

namespace Vorn
{

// Reads a RIFF WAV file (plain or a cached sound) into one sound buffer.
//
// Before any "fmt " chunk the format is 16-bit mono 22050 Hz. A "dep " chunk names
// the file the sound was decoded from and its time; a source whose time differs
// makes the file stale (false). An "xor " chunk gives the byte the following data
// is scrambled with. The first "data" chunk ends the reading.
class WavSoundReader
{
public:
    // A data chunk longer than the rest of the file fails; the data size is cut to maxBytes.
    static bool Read(PakFileHandle* file, const SoundBufferFactory& create, uint32_t maxBytes);

private:
    static bool ReadDataChunk(PakFileHandle* file, uint32_t size, const Platform::PcmFormat& format,
                              uint8_t scramble, const SoundBufferFactory& create,
                              uint32_t maxBytes);
    static bool SourceIsCurrent(PakFileHandle* file);
};

} // namespace Vorn
