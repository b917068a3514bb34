#pragma once

#include "platform/audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn::Platform
{

// Pulls interleaved 16-bit frames of one music file, one or two channels.
class StreamDecoder
{
public:
    virtual ~StreamDecoder() = default;

    // Opens a file of the real file system, the format told by its first bytes
    // (Ogg Vorbis or RIFF WAV); null when it cannot be opened or decoded.
    static std::unique_ptr<StreamDecoder> OpenFile(const std::string& path);

    // Channels and rate; bitsPerSample is always 16.
    virtual PcmFormat Format() const = 0;
    // Up to frames frames into out; fewer only at the end of the stream.
    virtual size_t ReadFrames(int16_t* out, size_t frames) = 0;
    virtual bool SeekFrame(uint64_t frame) = 0;
};

} // namespace Vorn::Platform
