/*
 * Runs the mixer on the caller's own thread and returns the samples it produced.
 */
#include "platform/audio/MemoryAudioDevice.h"

namespace Vorn::Platform
{

std::vector<int16_t> MemoryAudioDevice::Render(size_t frames)
{
    std::vector<int16_t> out(frames * AudioMixer::kOutputChannels);
    Mixer()->Mix(out.data(), frames);
    return out;
}

} // namespace Vorn::Platform
