// Mixing cost of the sound effects mixer: 32 voices, each 10 ms output block
// measured against the 10 ms of real time it covers. "core_share" is the fraction
// of one core the mix takes; the report prints it like a time ("2.5ms" reads as
// 0.0025, a quarter of a percent).

#include "framework/sound/DSoundManager.h"
#include "platform/audio/MemoryAudioDevice.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Vorn::Platform::AudioBuffer;
using Vorn::Platform::MemoryAudioDevice;
using Vorn::Platform::PcmFormat;

constexpr size_t kBlockFrames = 441; // 10 ms at 44100 Hz

std::unique_ptr<AudioBuffer> MakeSound(MemoryAudioDevice& device, uint16_t channels, uint32_t rate,
                                       uint16_t bits)
{
    PcmFormat format;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = bits;
    const size_t frames = rate; // one second
    auto buffer = device.CreateBuffer(format, frames * format.BlockAlign());
    uint8_t* data = buffer->Data();
    for (size_t i = 0; i < buffer->Size(); ++i)
        data[i] = uint8_t(i * 37 + (i >> 7));
    return buffer;
}

// range(0): 0 plays every voice at its own rate, 1 shifts every voice's pitch.
void MixThirtyTwoVoices(benchmark::State& state)
{
    MemoryAudioDevice device;
    std::vector<std::unique_ptr<AudioBuffer>> sources;
    sources.push_back(MakeSound(device, 2, 44100, 16));
    sources.push_back(MakeSound(device, 1, 22050, 16));
    sources.push_back(MakeSound(device, 1, 11025, 8));
    sources.push_back(MakeSound(device, 2, 22050, 8));
    std::vector<std::unique_ptr<AudioBuffer>> voices;
    for (int i = 0; i < 32; ++i)
    {
        auto voice = sources[size_t(i) % sources.size()]->Duplicate();
        voice->SetVolume(-100 * (i % 10));
        voice->SetPan(-5000 + 300 * i);
        if (state.range(0) == 1)
            voice->SetFrequency(voice->Format().samplesPerSecond * (90 + uint32_t(i)) / 100);
        voice->Play(true);
        voices.push_back(std::move(voice));
    }
    std::vector<int16_t> out(kBlockFrames * 2);
    for (auto _ : state)
    {
        device.Mixer()->Mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share"] =
        benchmark::Counter(double(state.iterations()) / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixThirtyTwoVoices)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
