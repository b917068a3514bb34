#pragma once

#include <string>

namespace Vorn
{

class SoundPlayer;
class XmlNode;

// One ambient sound of a level: looping, played once at the start, or played again and again
// after a random wait between its least and most wait.
class AmbientSound
{
public:
    explicit AmbientSound(SoundPlayer& player);

    // Reads a sound entry of a level's sounds file and starts what starts at once (a loop
    // that is not already playing, a play-on-start sound).
    void ReadXml(const XmlNode& node);
    // Once per board update: a timed sound plays when its wait has passed.
    void Update();
    // A looping sound of that (already normalised) path, not read from a level.
    void SetLoopedPath(const std::string& soundPath)
    {
        path = soundPath;
        looped = true;
    }
    void Play();
    void Stop();

    const std::string& GetPath() const { return path; }
    bool IsLooped() const { return looped; }
    bool PlaysOnStart() const { return playOnStart; }
    float NextWait() const { return nextWait; }

private:
    void DrawNextWait();

    SoundPlayer& player;
    std::string path; // lower case, "\" separators
    bool looped = false;
    bool playOnStart = false;
    float timer = 0;
    float minWait = 12;
    float maxWait = 15;
    float nextWait = 13;
};

} // namespace Vorn
