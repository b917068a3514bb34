/*
 * Streams PCM WAV data as 16-bit frames. Open walks the chunks until it reaches the data, keeping
 * the sample layout, the data's start and its length in frames. ReadFrames and SeekFrame then work
 * in frames, with frame_ matching the source's position within the data.
 */
#include "platform/audio/WavStreamDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Vorn::Platform
{

namespace
{

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

bool ReadExactly(ByteSource& source, void* buffer, size_t bytes)
{
    return source.Read(buffer, bytes) == bytes;
}

} // namespace

WavStreamDecoder::WavStreamDecoder(std::unique_ptr<ByteSource> source, const PcmFormat& format,
                                   int64_t dataStart, uint64_t frameCount)
    : source_(std::move(source)), sourceFormat_(format), dataStart_(dataStart),
      frameCount_(frameCount)
{
}

std::unique_ptr<WavStreamDecoder> WavStreamDecoder::Open(std::unique_ptr<ByteSource> source)
{
    uint8_t header[12];
    if (!ReadExactly(*source, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return nullptr;
    bool haveFormat = false;
    PcmFormat format;
    for (;;)
    {
        uint8_t chunk[8];
        if (!ReadExactly(*source, chunk, sizeof chunk))
            return nullptr;
        const uint32_t size = Le32(chunk + 4);
        // Taken before the body is read, so the seek at the loop's end lands in the same place
        // however much of the chunk was consumed, as with a format chunk longer than 16 bytes.
        const int64_t next = source->Tell() + int64_t(size);
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            uint8_t fmt[16];
            // Format tag 1 is plain integer PCM; other encodings are refused.
            if (size < sizeof fmt || !ReadExactly(*source, fmt, sizeof fmt) || Le16(fmt) != 1)
                return nullptr;
            format.channels = Le16(fmt + 2);
            format.samplesPerSecond = Le32(fmt + 4);
            format.bitsPerSample = Le16(fmt + 14);
            if (!format.IsSupported())
                return nullptr;
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return nullptr;
            // A size beyond the file's end is cut to what is there.
            const int64_t start = source->Tell();
            if (source->Seek(0, SEEK_END) != 0)
                return nullptr;
            const int64_t available = source->Tell() - start;
            if (available < 0 || source->Seek(start, SEEK_SET) != 0)
                return nullptr;
            const uint64_t bytes = std::min<uint64_t>(size, uint64_t(available));
            // Division drops an incomplete last frame: 1002 bytes of 16-bit stereo, at 4 bytes a
            // frame, give 250 frames.
            return std::unique_ptr<WavStreamDecoder>(new WavStreamDecoder(
                std::move(source), format, start, bytes / format.BlockAlign()));
        }
        if (source->Seek(next, SEEK_SET) != 0)
            return nullptr;
    }
}

PcmFormat WavStreamDecoder::Format() const
{
    PcmFormat format = sourceFormat_;
    format.bitsPerSample = 16;
    return format;
}

size_t WavStreamDecoder::ReadFrames(int16_t* out, size_t frames)
{
    // frame_ never passes frameCount_, so the subtraction cannot wrap, and chunks after the data
    // are not read as sound.
    frames = size_t(std::min<uint64_t>(frames, frameCount_ - frame_));
    const size_t bytes = frames * sourceFormat_.BlockAlign();
    raw_.resize(bytes);
    const size_t got = source_->Read(raw_.data(), bytes) / sourceFormat_.BlockAlign();
    if (sourceFormat_.bitsPerSample == 16)
    {
        for (size_t i = 0; i < got * sourceFormat_.channels; ++i)
            out[i] = int16_t(Le16(&raw_[2 * i]));
    }
    else
    {
        // Unsigned 8-bit samples are centred on 128 and scaled up: 0 becomes -32768, 128 becomes 0
        // and 255 becomes 32512.
        for (size_t i = 0; i < got * sourceFormat_.channels; ++i)
            out[i] = int16_t((int(raw_[i]) - 128) << 8);
    }
    frame_ += got;
    return got;
}

bool WavStreamDecoder::SeekFrame(uint64_t frame)
{
    // Seeking exactly to the end is allowed; the next read then returns 0 frames.
    if (frame > frameCount_)
        return false;
    if (source_->Seek(dataStart_ + int64_t(frame * sourceFormat_.BlockAlign()), SEEK_SET) != 0)
        return false;
    // Updated only once the source has moved, so a refused position leaves the count as it was.
    frame_ = frame;
    return true;
}

} // namespace Vorn::Platform
