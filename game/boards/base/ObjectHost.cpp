/*
 * Keeps two program-wide host pointers and chooses between them on each call of Current: the
 * installed host first, then the game's, then a built-in one for when no game runs. The setters
 * only store the pointer, so a host has to be unset before it is destroyed.
 */
#include "game/boards/base/ObjectHost.h"

#include "game/boards/base/CDrawableObject.h"
#include "platform/system/PathResolver.h"

namespace Vorn
{

namespace
{

// Board objects while no game runs: no pictures, sounds or board; files are still found.
class NoGameObjectHost : public ObjectHost
{
public:
    Image* GetImage(const std::string&, bool) override { return nullptr; }
    void PlaySound(const std::string&) override {}
    bool FileOnDisk(const std::string& path) override
    {
        return Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data).has_value();
    }
    bool WireframeKeyHeld() override { return false; }
    // The caller has given the object away, and no board is there to own it, so it is deleted
    // here; the pointer is dead after the call.
    void AddObject(CDrawableObject* object) override { delete object; }
    void OnContainerOpened(const std::string&) override {}
    void OnContainerClosed(const std::string&) override {}
    void OnCollectedObjectArrived(const std::string&) override {}
};

ObjectHost* gInstalledObjectHost = nullptr;
ObjectHost* gGameObjectHost = nullptr;

} // namespace

ObjectHost& ObjectHost::Current()
{
    static NoGameObjectHost noGame;
    if (gInstalledObjectHost)
        return *gInstalledObjectHost;
    return gGameObjectHost ? *gGameObjectHost : noGame;
}

void ObjectHost::SetCurrent(ObjectHost* host)
{
    gInstalledObjectHost = host;
}

void ObjectHost::SetGameHost(ObjectHost* host)
{
    gGameObjectHost = host;
}

} // namespace Vorn
