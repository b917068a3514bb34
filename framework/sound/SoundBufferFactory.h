#pragma once

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <functional>

namespace Vorn
{

// Makes the sound buffer a loader fills: the format and byte size of the sample
// data; null when no buffer can be made.
using SoundBufferFactory =
    std::function<Platform::AudioBuffer*(const Platform::PcmFormat& format, uint32_t dataSize)>;

} // namespace Vorn
