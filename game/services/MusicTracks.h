#pragma once

#include <map>
#include <string>

namespace Vorn
{

class MusicInterface;

// The levels' music: each path (lower case, "\" separators) gets a track id in order of
// first use, and a change of track fades the old one out while the new one fades in,
// looping. The same track asked again plays on.
class MusicTracks
{
public:
    static constexpr double kFadeOutSpeed = 0.004;
    static constexpr double kFadeInSpeed = 0.002;

    explicit MusicTracks(MusicInterface* music = nullptr);
    void SetInterface(MusicInterface* musicInterface) { music = musicInterface; }

    static std::string Key(const std::string& path);
    void PlayMusic(const std::string& path);
    int CurrentId() const { return currentId; }
    const std::map<std::string, int>& Tracks() const { return ids; }
    void Clear() { ids.clear(); }

private:
    MusicInterface* music;
    std::map<std::string, int> ids;
    int currentId = -1;
};

} // namespace Vorn
