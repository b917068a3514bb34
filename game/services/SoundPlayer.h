#pragma once

#include <string>

namespace Vorn
{

// The game's named sounds as the small services play them (the application in the game).
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    virtual void PlaySound(const std::string& path, bool looping) = 0;
    virtual void StopSound(const std::string& path) = 0;
    virtual bool IsSoundPlaying(const std::string& path) const = 0;
};

} // namespace Vorn
