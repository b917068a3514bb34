#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vorn
{

class SoundInstance;
class SoundManager;

// The game's sounds by extension-less path (keyed in lower case): each path keeps one
// sound id of the sound manager and one instance. A sound whose instance could not be made
// (every instance slot busy) is tried again on the next request.
class SoundCache
{
public:
    // One load asked of the sound manager, in order: the key and whether it loaded.
    struct LoadRecord
    {
        std::string key;
        bool loaded = false;
    };

    explicit SoundCache(SoundManager* manager = nullptr);
    void SetManager(SoundManager* soundManager) { manager = soundManager; }

    // The path's instance, loading the sound on first use; null when it cannot be had.
    SoundInstance* GetSound(const std::string& path);
    void PlaySound(const std::string& path, bool looping);
    // Loads the sound first when it was never asked for.
    void StopSound(const std::string& path);
    // Only for sounds already asked for.
    void SetSoundVolume(const std::string& path, float volume);
    bool IsSoundPlaying(const std::string& path) const;
    // Releases every sound that is not playing (and entries without an instance).
    void ReleaseFinishedSounds();
    // Forgets every entry; the sound manager releases the instances itself.
    void Clear() { sounds.clear(); }

    // Loads a sound for a caller that keeps its own instances (the found-item pool).
    int LoadSound(const std::string& path);
    const std::vector<LoadRecord>& Loads() const { return loads; }

private:
    struct Entry
    {
        int id = -1;
        SoundInstance* instance = nullptr;
    };

    SoundInstance* Find(const std::string& path) const;

    SoundManager* manager;
    std::map<std::string, Entry> sounds;
    std::vector<LoadRecord> loads;
};

} // namespace Vorn
