#pragma once

#include "platform/audio/ByteSource.h"
#include "platform/audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vorn::Platform
{

// Ogg Vorbis decoding through the integer decoder library, 16-bit output.
class OggDecoder
{
public:
    // Null when the bytes are not an Ogg Vorbis stream. The decoder reads from the
    // source until it is destroyed; the source must outlive it.
    static std::unique_ptr<OggDecoder> Open(ByteSource& source);
    ~OggDecoder();

    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Channels and rate of the stream; always 16 bits.
    PcmFormat Format() const { return format_; }
    // Total length in frames, or -1 when the stream cannot tell.
    int64_t TotalFrames() const;
    // Up to bytes bytes of interleaved 16-bit samples; 0 at the end, negative on
    // a decoding error.
    long Read(void* buffer, size_t bytes);
    bool SeekFrame(int64_t frame);
    int64_t TellFrame() const;

private:
    struct State;
    explicit OggDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
    PcmFormat format_;
};

} // namespace Vorn::Platform
