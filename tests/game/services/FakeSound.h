#pragma once

#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VornTest
{

class FakeSoundInstance : public Vorn::SoundInstance
{
public:
    void Release() override { released = true; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double v) override { volume = v; }
    void SetPan(int) override {}
    // Starting always succeeds, and no sound ends by itself: it counts as playing until Stop is
    // called or a test clears the field.
    bool Play(bool, bool) override { return playing = true; }
    void Stop() override { playing = false; }
    bool IsPlaying() override { return playing; }
    bool IsReleased() override { return released; }
    double GetVolume() override { return volume; }

    bool playing = false;
    bool released = false;
    double volume = 1;
};

// Sounds exist for the names in `files`; instances are handed out while slots are free.
class FakeSoundManager : public Vorn::SoundManager
{
public:
    bool IsInitialized() override { return true; }
    int LoadSound(const std::string& name) override
    {
        // Logged before the lookup, so failed and repeated loads appear here too.
        loads.push_back(name);
        if (!files.count(name))
            return -1;
        // A known name keeps its id. A new one gets the number of ids before it is added, because
        // C++17 evaluates the right side of an assignment first: 0, then 1.
        const auto it = ids.find(name);
        return it != ids.end() ? it->second : ids[name] = static_cast<int>(ids.size());
    }
    bool LoadSound(unsigned, const std::string&) override { return false; }
    void ReleaseSound(unsigned id) override { releasedIds.push_back(static_cast<int>(id)); }
    void SetMasterVolume(double) override {}
    bool SetBaseVolume(unsigned, double) override { return true; }
    bool SetBasePan(unsigned, int) override { return true; }
    Vorn::SoundInstance* GetSoundInstance(unsigned) override
    {
        // Release does not give a slot back; a test has to raise freeSlots itself.
        if (freeSlots <= 0)
            return nullptr;
        --freeSlots;
        // The manager keeps ownership, so a test can still read the flags of a released instance.
        instances.push_back(std::make_unique<FakeSoundInstance>());
        return instances.back().get();
    }
    void ReleaseAllSounds() override {}
    void ReleaseAllInstances() override {}
    double GetSystemVolume() override { return 1; }
    void SetSystemVolume(double) override {}
    void Update() override {}
    void SetCooperativeWindow(void*, bool) override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return 0; }
    int GetLoadedSoundCount() override { return static_cast<int>(ids.size()); }

    // Presence of the key is what counts: a name mapped to false exists as well.
    std::map<std::string, bool> files;
    std::map<std::string, int> ids;
    std::vector<std::string> loads;
    std::vector<int> releasedIds;
    std::vector<std::unique_ptr<FakeSoundInstance>> instances;
    int freeSlots = 32;
};

// Records the music calls as text ("fadein 1 -1 0.002 0").
class RecordingMusic : public Vorn::MusicInterface
{
public:
    bool LoadMusic(int id, const std::string& fileName) override
    {
        calls.push_back("load " + std::to_string(id) + " " + fileName);
        return true;
    }
    void FadeIn(int id, int offset, double speed, bool noLoop) override
    {
        // std::to_string writes a double with six decimals, so a speed of 0.002 is recorded as
        // 0.002000.
        calls.push_back("fadein " + std::to_string(id) + " " + std::to_string(offset) + " " +
                        std::to_string(speed) + " " + std::to_string(noLoop));
    }
    void FadeOut(int id, bool stop, double speed) override
    {
        calls.push_back("fadeout " + std::to_string(id) + " " + std::to_string(stop) + " " +
                        std::to_string(speed));
    }

    std::vector<std::string> calls;
};

} // namespace VornTest
