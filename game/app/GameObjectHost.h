#pragma once

#include "game/boards/base/ObjectHost.h"

namespace Vorn
{

// Board objects in the running game: the game application's caches and its current board.
class GameObjectHost : public ObjectHost
{
public:
    Image* GetImage(const std::string& path, bool report) override;
    void PlaySound(const std::string& path) override;
    bool FileOnDisk(const std::string& path) override;
    bool WireframeKeyHeld() override;
    void AddObject(CDrawableObject* object) override;
    void OnContainerOpened(const std::string& name) override;
    void OnContainerClosed(const std::string& name) override;
    void OnCollectedObjectArrived(const std::string& name) override;
};

} // namespace Vorn
