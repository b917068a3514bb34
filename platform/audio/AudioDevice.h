#pragma once

#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/PcmFormat.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Vorn::Platform
{

// An output device: makes sound buffers and music streams that play through its
// mixer. The base itself has no output; see SdlAudioDevice and MemoryAudioDevice.
class AudioDevice
{
public:
    AudioDevice();
    virtual ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A zero-filled buffer; null for an unsupported format or a size that is zero
    // or not a whole number of frames.
    std::unique_ptr<AudioBuffer> CreateBuffer(const PcmFormat& format, size_t bytes);
    // A stream over a music file of the real file system; null when it cannot be
    // opened or decoded.
    std::unique_ptr<AudioStream> OpenStream(const std::string& path);

    // Master output level, 0 to AudioMixer::kMaxOutputLevel.
    void SetOutputLevel(uint32_t level) { mixer_->SetOutputLevel(level); }
    uint32_t OutputLevel() const { return mixer_->OutputLevel(); }

    const std::shared_ptr<AudioMixer>& Mixer() const { return mixer_; }

private:
    std::shared_ptr<AudioMixer> mixer_;
};

} // namespace Vorn::Platform
