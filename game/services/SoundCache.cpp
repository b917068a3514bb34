/*
 * Keeps one id and one instance per lower-cased path and fills them on demand. GetSound is the way
 * in that may load: playing and stopping go through it, while volume and the playing check use
 * Find, which never adds an entry. LoadSound can also be called directly, and then adds to the
 * load record but not to the map.
 */
#include "game/services/SoundCache.h"

#include "framework/core/Strings.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"
#include "game/services/DataPath.h"

namespace Vorn
{

SoundCache::SoundCache(SoundManager* soundManager) : manager(soundManager) {}

int SoundCache::LoadSound(const std::string& path)
{
    const std::string key = LowerCaseCp1251(path);
    // Without a manager, or for a path IsDataPath refuses, the id is -1; the request is still
    // recorded, as not loaded.
    const int id = manager && IsDataPath(key) ? manager->LoadSound(key) : -1;
    loads.push_back({key, id >= 0});
    return id;
}

SoundInstance* SoundCache::GetSound(const std::string& path)
{
    const std::string key = LowerCaseCp1251(path);
    auto it = sounds.find(key);
    // A failed load is stored too, with id -1, so later requests do not load again until the entry
    // is erased.
    if (it == sounds.end())
        it = sounds.emplace(key, Entry{LoadSound(key), nullptr}).first;
    Entry& entry = it->second;
    if (!entry.instance && entry.id >= 0)
        entry.instance = manager->GetSoundInstance(static_cast<unsigned>(entry.id));
    return entry.instance;
}

SoundInstance* SoundCache::Find(const std::string& path) const
{
    const auto it = sounds.find(LowerCaseCp1251(path));
    return it == sounds.end() ? nullptr : it->second.instance;
}

void SoundCache::PlaySound(const std::string& path, bool looping)
{
    if (SoundInstance* instance = GetSound(path))
        instance->Play(looping, false);
}

void SoundCache::StopSound(const std::string& path)
{
    if (SoundInstance* instance = GetSound(path))
        instance->Stop();
}

void SoundCache::SetSoundVolume(const std::string& path, float volume)
{
    if (SoundInstance* instance = Find(path))
        instance->SetVolume(volume);
}

bool SoundCache::IsSoundPlaying(const std::string& path) const
{
    SoundInstance* instance = Find(path);
    return instance && instance->IsPlaying();
}

void SoundCache::ReleaseFinishedSounds()
{
    for (auto it = sounds.begin(); it != sounds.end();)
    {
        SoundInstance* instance = it->second.instance;
        if (instance && instance->IsPlaying())
        {
            ++it;
            continue;
        }
        if (instance)
        {
            manager->ReleaseSound(static_cast<unsigned>(it->second.id));
            instance->Release();
        }
        // erase answers the next entry, so the loop steps forward here or at the ++it above, not
        // both.
        it = sounds.erase(it);
    }
}

} // namespace Vorn
