#include "framework/app/VornAppBase.h"

#include "framework/sound/AudiereMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"

namespace Vorn
{

// ---------------------------------------------------------------------------
// Sound

void VornAppBase::SetSoundManager(std::unique_ptr<SoundManager> manager)
{
    soundManager = std::move(manager);
}

MusicInterface* VornAppBase::CreateMusicInterface(WindowHandle window)
{
    if (noSound)
        return new MusicInterface();
    return new AudiereMusicInterface();
}

void VornAppBase::PlaySamplePanned(int id, int pan)
{
    if (!soundManager)
        return;
    if (SoundInstance* instance = soundManager->GetSoundInstance(static_cast<unsigned>(id)))
    {
        instance->SetPan(pan);
        instance->Play(false, true);
    }
}

void VornAppBase::PlaySample(int id)
{
    if (!soundManager)
        return;
    if (SoundInstance* instance = soundManager->GetSoundInstance(static_cast<unsigned>(id)))
        instance->Play(false, true);
}

double VornAppBase::GetMasterVolume()
{
    return soundManager ? soundManager->GetSystemVolume() : 0.0;
}

void VornAppBase::SetMasterVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager)
        soundManager->SetSystemVolume(volume);
}

void VornAppBase::SetMusicVolume(double volume)
{
    musicVolume = volume;
    if (musicInterface)
        musicInterface->SetVolume(muteCount > 0 ? 0.0 : volume);
}

void VornAppBase::SetSfxVolume(double volume)
{
    sfxVolume = volume;
    if (soundManager)
        soundManager->SetMasterVolume(muteCount > 0 ? 0.0 : volume);
}

void VornAppBase::Mute(bool automatic)
{
    ++muteCount;
    if (automatic)
        ++autoMuteCount;
    SetSfxVolume(sfxVolume);
    if (musicInterface)
        musicInterface->SetVolume(0.0);
}

void VornAppBase::Unmute(bool automatic)
{
    if (muteCount > 0)
    {
        --muteCount;
        if (automatic && autoMuteCount > 0)
            --autoMuteCount;
    }
    SetMusicVolume(musicVolume);
    SetSfxVolume(sfxVolume);
}

} // namespace Vorn
