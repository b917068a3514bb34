#pragma once

#include "platform/audio/ByteSource.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/StreamDecoder.h"

#include <memory>

namespace Vorn::Platform
{

// Ogg Vorbis files decoded as they play.
class OggStreamDecoder final : public StreamDecoder
{
public:
    // Null unless the source holds a one- or two-channel Ogg Vorbis stream.
    static std::unique_ptr<OggStreamDecoder> Open(std::unique_ptr<ByteSource> source);

    PcmFormat Format() const override;
    size_t ReadFrames(int16_t* out, size_t frames) override;
    bool SeekFrame(uint64_t frame) override;

private:
    OggStreamDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<OggDecoder> decoder);

    // The decoder reads from the source, so it is destroyed first.
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<OggDecoder> decoder_;
};

} // namespace Vorn::Platform
