/*
 * Gives board objects access to the running application: pictures and sounds come from gGameApp,
 * and container and arrival events go to its current board. The methods that need the application
 * or the board check for them first, so objects may call with neither present; the call then does
 * nothing or returns null or false.
 */
#include "game/app/GameObjectHost.h"

#include "framework/widgets/WidgetManager.h"
#include "game/app/CGameApp.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/GameGlobals.h"
#include "platform/system/PathResolver.h"
#include "platform/window/VirtualKeys.h"

namespace Vorn
{

Image* GameObjectHost::GetImage(const std::string& path, bool report)
{
    return gGameApp ? gGameApp->GetImage(path, report) : nullptr;
}

void GameObjectHost::PlaySound(const std::string& path)
{
    if (gGameApp)
        gGameApp->PlaySound(path, false);
}

bool GameObjectHost::FileOnDisk(const std::string& path)
{
    return Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data).has_value();
}

bool GameObjectHost::WireframeKeyHeld()
{
    // Function key codes are consecutive, so F1 + 2 is F3.
    return gDeveloperMode && gGameApp && gGameApp->GetWidgetManager() &&
           gGameApp->GetWidgetManager()->IsKeyDown(Platform::VKey::F1 + 2);
}

void GameObjectHost::AddObject(CDrawableObject* object)
{
    // Ownership leaves the caller in both cases. Without a board to take the object it is deleted
    // here, so the caller must not rely on the pointer afterwards.
    if (gGameApp && gGameApp->GetBoard())
        gGameApp->GetBoard()->AddObject(object);
    else
        delete object;
}

void GameObjectHost::OnContainerOpened(const std::string& name)
{
    if (gGameApp && gGameApp->GetBoard())
        gGameApp->GetBoard()->OnContainerOpened(name);
}

void GameObjectHost::OnContainerClosed(const std::string& name)
{
    if (gGameApp && gGameApp->GetBoard())
        gGameApp->GetBoard()->OnContainerClosed(name);
}

void GameObjectHost::OnCollectedObjectArrived(const std::string& name)
{
    if (gGameApp && gGameApp->GetBoard())
        gGameApp->GetBoard()->OnCollectedObjectArrived(name);
}

} // namespace Vorn
