#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>

namespace Vorn::Platform
{

// The default sound card through SDL, 44100 Hz stereo 16-bit.
class SdlAudioDevice final : public AudioDevice
{
public:
    // Null when there is no usable sound device; then one warning line says so, and the sound
    // library's own complaints are kept off the screen.
    static std::unique_ptr<SdlAudioDevice> Open();
    // The device shared by every user of the default sound card (effects and music
    // go through one mixer); opened on first use, closed after the last user. Once it
    // could not be opened it is not tried again.
    static std::shared_ptr<AudioDevice> AcquireShared();
    ~SdlAudioDevice() override;

private:
    SdlAudioDevice() = default;
    static void Callback(void* user, uint8_t* stream, int length);

    uint32_t deviceId_ = 0;
};

} // namespace Vorn::Platform
