#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace Vorn::Platform
{

// A device without sound card: the caller pulls the mix.
class MemoryAudioDevice final : public AudioDevice
{
public:
    // The next frames stereo frames, left and right interleaved.
    std::vector<int16_t> Render(size_t frames);
};

} // namespace Vorn::Platform
