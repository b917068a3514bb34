/*
 * Plays a Vorbis stream by pairing an OggDecoder with the source it reads from and filling whole
 * frame requests from its smaller reads.
 */
#include "platform/audio/OggStreamDecoder.h"

namespace Vorn::Platform
{

OggStreamDecoder::OggStreamDecoder(std::unique_ptr<ByteSource> source,
                                   std::unique_ptr<OggDecoder> decoder)
    : source_(std::move(source)), decoder_(std::move(decoder))
{
}

std::unique_ptr<OggStreamDecoder> OggStreamDecoder::Open(std::unique_ptr<ByteSource> source)
{
    // The decoder keeps a reference to the source object itself, which stays at the same address
    // when its unique_ptr is moved below.
    auto decoder = OggDecoder::Open(*source);
    if (!decoder || decoder->Format().channels > 2)
        return nullptr;
    return std::unique_ptr<OggStreamDecoder>(
        new OggStreamDecoder(std::move(source), std::move(decoder)));
}

PcmFormat OggStreamDecoder::Format() const
{
    return decoder_->Format();
}

size_t OggStreamDecoder::ReadFrames(int16_t* out, size_t frames)
{
    const size_t frameBytes = size_t(decoder_->Format().channels) * 2;
    const size_t wanted = frames * frameBytes;
    auto* bytes = reinterpret_cast<char*>(out);
    size_t filled = 0;
    // One decoder read may return far less than asked, so reads repeat: 1024 stereo frames need
    // 4096 bytes in total.
    while (filled < wanted)
    {
        const long got = decoder_->Read(bytes + filled, wanted - filled);
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    return filled / frameBytes;
}

bool OggStreamDecoder::SeekFrame(uint64_t frame)
{
    return decoder_->SeekFrame(int64_t(frame));
}

} // namespace Vorn::Platform
