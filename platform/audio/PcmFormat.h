#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Integer PCM layout of a sound buffer or stream: 8-bit samples are unsigned,
// 16-bit samples signed little-endian, channels interleaved.
struct PcmFormat
{
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 22050;
    uint16_t bitsPerSample = 16;

    uint32_t BlockAlign() const { return uint32_t(channels) * bitsPerSample / 8; }
    uint32_t BytesPerSecond() const { return BlockAlign() * samplesPerSecond; }

    // One or two channels of 8 or 16 bits at a rate the mixer can step through.
    bool IsSupported() const
    {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
               samplesPerSecond >= 1 && samplesPerSecond <= 1000000;
    }

    bool operator==(const PcmFormat& other) const = default;
};

} // namespace Vorn::Platform
