/*
 * Owns one mixer and shares it with each buffer and stream it makes, so the mixer stays alive as
 * long as one of them does.
 */
#include "platform/audio/AudioDevice.h"

namespace Vorn::Platform
{

AudioDevice::AudioDevice() : mixer_(std::make_shared<AudioMixer>()) {}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(const PcmFormat& format, size_t bytes)
{
    // The format test comes first, so BlockAlign() is not used as a divisor for an unsupported
    // format.
    if (!format.IsSupported() || bytes == 0 || bytes % format.BlockAlign() != 0)
        return nullptr;
    return std::make_unique<AudioBuffer>(mixer_, format, bytes);
}

std::unique_ptr<AudioStream> AudioDevice::OpenStream(const std::string& path)
{
    auto decoder = StreamDecoder::OpenFile(path);
    if (!decoder)
        return nullptr;
    return std::make_unique<AudioStream>(mixer_, std::move(decoder));
}

} // namespace Vorn::Platform
