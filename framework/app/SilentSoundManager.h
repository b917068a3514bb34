/*
 * Answers the sound manager's calls without touching a sound device. Loading fails, no instance is
 * handed out and no sound counts as loaded, so callers must cope with -1, false and null. The two
 * volumes are the only state, kept so that their getters return what was last set.
 */
#pragma once

#include "framework/sound/SoundManager.h"

namespace Vorn
{

// A sound manager that plays nothing: used until the mixer-backed manager is in,
// and wherever no sound is wanted.
class SilentSoundManager : public SoundManager
{
public:
    // True although nothing can play, so code that waits for a working manager goes ahead.
    bool IsInitialized() override { return true; }
    int LoadSound(const std::string& name) override { return -1; }
    bool LoadSound(unsigned int id, const std::string& name) override { return false; }
    void ReleaseSound(unsigned int id) override {}
    void SetMasterVolume(double volume) override { masterVolume = volume; }
    bool SetBaseVolume(unsigned int id, double volume) override { return false; }
    bool SetBasePan(unsigned int id, int pan) override { return false; }
    SoundInstance* GetSoundInstance(unsigned int id) override { return nullptr; }
    void ReleaseAllSounds() override {}
    void ReleaseAllInstances() override {}
    double GetSystemVolume() override { return systemVolume; }
    void SetSystemVolume(double volume) override { systemVolume = volume; }
    void Update() override {}
    void SetCooperativeWindow(void* window, bool fullScreen) override {}
    void StopAllSounds() override {}
    // -1 is no usable id, in line with LoadSound above.
    int GetFreeSoundId() override { return -1; }
    int GetLoadedSoundCount() override { return 0; }

    double GetMasterVolume() const { return masterVolume; }

private:
    // The two volumes are independent: setting one leaves the other as it was.
    double masterVolume = 1.0;
    double systemVolume = 1.0;
};

} // namespace Vorn
