#pragma once

#include "platform/audio/ByteSource.h"
#include "platform/audio/StreamDecoder.h"

#include <memory>
#include <vector>

namespace Vorn::Platform
{

// PCM WAV files of 8 or 16 bits, one or two channels, read as they play.
class WavStreamDecoder final : public StreamDecoder
{
public:
    // Null unless the source holds a "RIFF"/"WAVE" file with a PCM "fmt " chunk of
    // a supported format before its "data" chunk.
    static std::unique_ptr<WavStreamDecoder> Open(std::unique_ptr<ByteSource> source);

    PcmFormat Format() const override;
    size_t ReadFrames(int16_t* out, size_t frames) override;
    bool SeekFrame(uint64_t frame) override;

private:
    WavStreamDecoder(std::unique_ptr<ByteSource> source, const PcmFormat& format, int64_t dataStart,
                     uint64_t frameCount);

    std::unique_ptr<ByteSource> source_;
    PcmFormat sourceFormat_;
    int64_t dataStart_;
    uint64_t frameCount_;
    uint64_t frame_ = 0;
    std::vector<uint8_t> raw_;
};

} // namespace Vorn::Platform
