// VornAppBase: the developer keys.
#include "framework/app/VornAppBase.h"

#include "framework/diagnostics/ModValStore.h"
#include "platform/window/VirtualKeys.h"

namespace Vorn
{

bool VornAppBase::HandleDebugKey(uint32_t key)
{
    if (key == 'R' && widgetManager->IsKeyDown(Platform::VKey::Menu))
    {
        // A successful reparse would play the system's menu sound, which has no stand-in.
        if (!ModValStore::ReparseModVals())
            widgetManager->ClearKeys();
    }
    return false;
}

} // namespace Vorn
