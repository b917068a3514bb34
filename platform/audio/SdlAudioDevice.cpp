#include "platform/audio/SdlAudioDevice.h"

#include "platform/system/WarningOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace Vorn::Platform
{

namespace
{

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library that SDL loads prints many lines of its own when there is no sound card;
// the one line of NoSoundDevice says what matters. Our handle keeps the library, and so the
// handler, in place for SDL.
void SilenceAlsaMessages()
{
    static const bool silenced = []
    {
        void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        using SetHandler = int (*)(decltype(&IgnoreAlsaMessage));
        auto set = library
                       ? reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))
                       : nullptr;
        return set != nullptr && set(&IgnoreAlsaMessage) == 0;
    }();
    (void)silenced;
}

std::unique_ptr<SdlAudioDevice> NoSoundDevice()
{
    WarningOutput::Write(std::string("no sound device could be opened (") + SDL_GetError() +
                         "), so sound is off");
    return nullptr;
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open()
{
    SilenceAlsaMessages();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return NoSoundDevice();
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
        auto none = NoSoundDevice();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return none;
    }
    SDL_PauseAudioDevice(device->deviceId_, 0);
    return device;
}

std::shared_ptr<AudioDevice> SdlAudioDevice::AcquireShared()
{
    static std::mutex mutex;
    static std::weak_ptr<AudioDevice> shared;
    static bool failed = false; // not tried again (and not told again) in this run
    std::lock_guard lock(mutex);
    std::shared_ptr<AudioDevice> device = shared.lock();
    if (!device && !failed)
    {
        device = Open();
        shared = device;
        failed = device == nullptr;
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
