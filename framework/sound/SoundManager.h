#pragma once

#include <string>

namespace Vorn
{

class SoundInstance;

// Sound effects in numbered slots (ids 0..255) played through short-lived
// instances. Ids are unsigned: a failed LoadSound's -1 passed on as an id is
// simply out of range.
class SoundManager
{
public:
    static constexpr unsigned int kMaxSounds = 256;
    static constexpr unsigned int kMaxInstances = 32;

    virtual ~SoundManager() = default;

    virtual bool IsInitialized() = 0;
    // The id already recorded for the name, else a newly loaded one; -1 on failure.
    virtual int LoadSound(const std::string& name) = 0;
    virtual bool LoadSound(unsigned int id, const std::string& name) = 0;
    virtual void ReleaseSound(unsigned int id) = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
    virtual bool SetBasePan(unsigned int id, int pan) = 0;
    // A new instance of the id's sound, or null (no sound, no free slot).
    virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
    virtual void ReleaseAllSounds() = 0;
    virtual void ReleaseAllInstances() = 0;
    virtual double GetSystemVolume() = 0;
    virtual void SetSystemVolume(double volume) = 0;
    virtual void Update() = 0;
    // window is the application's native main window, or null.
    virtual void SetCooperativeWindow(void* window, bool fullScreen) = 0;
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() = 0;
    virtual int GetLoadedSoundCount() = 0;
};

} // namespace Vorn
