#pragma once

#include "platform/audio/AudioBuffer.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorn
{

// Writes a decoded sound as a WAV file with two chunks of its own: "dep " (the
// source file's name and time, for finding the copy stale) and "xor " (the byte the
// sample data is scrambled with). The file is written at a relative path below a folder
// by Platform::WriteFileBelow: under a temporary name renamed into place, so a reader
// never sees half a file, and never through a link.
class CachedWavWriter
{
public:
    static constexpr uint8_t kScrambleByte = 0x5A;

    // dataSize bytes of the buffer's sample data; false when the file could not be
    // written completely.
    static bool Write(const std::filesystem::path& folder, const std::filesystem::path& relative,
                      const Platform::AudioBuffer& buffer, uint32_t dataSize,
                      const std::string& sourceName);
    // The bytes of the file Write makes.
    static uint64_t FileSize(uint32_t dataSize, const std::string& sourceName);
};

} // namespace Vorn
