/*
 * Gives each music path a number on first use and cross-fades from the current track to the one
 * asked for, with the number as the handle for every call to the music interface.
 */
#include "game/services/MusicTracks.h"

#include "framework/core/Strings.h"
#include "framework/sound/MusicInterface.h"
#include "game/services/DataPath.h"

#include <algorithm>

namespace Vorn
{

MusicTracks::MusicTracks(MusicInterface* musicInterface) : music(musicInterface) {}

std::string MusicTracks::Key(const std::string& path)
{
    std::string key = LowerCaseCp1251(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

void MusicTracks::PlayMusic(const std::string& path)
{
    const std::string key = Key(path);
    auto it = ids.find(key);
    if (it == ids.end())
    {
        // The map's size is the next free id, which holds as long as entries are not removed
        // singly.
        const int id = static_cast<int>(ids.size());
        if (music && IsDataPath(key))
            music->LoadMusic(id, key);
        // Entered even when nothing was loaded, so the same path is not tried again at each call.
        it = ids.emplace(key, id).first;
    }
    const int id = it->second;
    if (id == currentId || !music)
        return;
    if (currentId >= 0)
        music->FadeOut(currentId, true, kFadeOutSpeed);
    music->FadeIn(id, -1, kFadeInSpeed, false);
    currentId = id;
}

} // namespace Vorn
