// Opens the input as a music file (WAV or Ogg Vorbis, told by its first bytes), plays it
// through, seeks to a frame taken from the input and plays on from there.

#include "fuzz/FuzzInputFile.h"
#include "platform/audio/StreamDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// About 6 s of 44.1 kHz sound; longer files are cut there.
constexpr std::size_t kMaxFrames = 1u << 18;

void Play(Vorn::Platform::StreamDecoder& decoder)
{
    const Vorn::Platform::PcmFormat format = decoder.Format();
    if (format.channels < 1 || format.channels > 2 || format.bitsPerSample != 16)
        std::abort();
    std::vector<std::int16_t> block(4096 * format.channels);
    for (std::size_t played = 0; played < kMaxFrames;)
    {
        const std::size_t frames = decoder.ReadFrames(block.data(), 4096);
        if (frames > 4096)
            std::abort();
        if (frames == 0)
            return;
        played += frames;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".music", data, size);
    auto decoder = Vorn::Platform::StreamDecoder::OpenFile(input.Path());
    if (!decoder)
        return 0;
    Play(*decoder);
    std::uint32_t frame = 0;
    if (size >= sizeof frame)
        std::memcpy(&frame, data + size - sizeof frame, sizeof frame);
    if (decoder->SeekFrame(frame % 100000))
        Play(*decoder);
    return 0;
}
