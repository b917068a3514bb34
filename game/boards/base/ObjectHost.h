#pragma once

#include <string>

namespace Vorn
{

class CDrawableObject;
class Image;

// What a board object asks of the game around it: pictures and sounds, the developer's
// wireframe key, and the current board. The game's own host is current while the game runs
// (without it: no pictures, no sounds, no board), unless a test installs another.
class ObjectHost
{
public:
    virtual ~ObjectHost() = default;

    // The host in use; SetCurrent(nullptr) goes back to the game's own.
    static ObjectHost& Current();
    static void SetCurrent(ObjectHost* host);
    // The game's own host, set by the application while it exists.
    static void SetGameHost(ObjectHost* host);

    // A picture of the image cache; null when missing (reported when asked).
    virtual Image* GetImage(const std::string& path, bool report) = 0;
    virtual void PlaySound(const std::string& path) = 0;
    // Whether a file of the data folder exists on disk (the archive does not count).
    virtual bool FileOnDisk(const std::string& path) = 0;
    // Developer mode is on and F3 is held: water is drawn as a wireframe.
    virtual bool WireframeKeyHeld() = 0;

    // The current board: takes an object (and owns it from then on) ...
    virtual void AddObject(CDrawableObject* object) = 0;
    // ... hears of containers opened and closed ...
    virtual void OnContainerOpened(const std::string& name) = 0;
    virtual void OnContainerClosed(const std::string& name) = 0;
    // ... and, on a location board, of a collected object that reached its place.
    virtual void OnCollectedObjectArrived(const std::string& name) = 0;
};

} // namespace Vorn
