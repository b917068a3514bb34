#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <mutex>

namespace Vorn::Platform
{

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = int(AudioMixer::kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = uint8_t(AudioMixer::kOutputChannels);
    wanted.samples = 1024;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // SDL converts when the card wants another format.
    device->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device->deviceId_ == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->deviceId_, 0);
    return device;
}

std::shared_ptr<AudioDevice> SdlAudioDevice::AcquireShared()
{
    static std::mutex mutex;
    static std::weak_ptr<AudioDevice> shared;
    std::lock_guard lock(mutex);
    std::shared_ptr<AudioDevice> device = shared.lock();
    if (!device)
    {
        device = Open();
        shared = device;
    }
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (deviceId_ != 0)
    {
        SDL_CloseAudioDevice(deviceId_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length)
{
    auto* device = static_cast<SdlAudioDevice*>(user);
    const size_t frames = size_t(length) / (sizeof(int16_t) * AudioMixer::kOutputChannels);
    device->Mixer()->Mix(reinterpret_cast<int16_t*>(stream), frames);
}

} // namespace Vorn::Platform
