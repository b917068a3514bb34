/*
 * Blanks the window shortly before the desktop's screensaver would start and ends the blanking
 * when input returns. Draw calls CheckIdleBlanking about once a second; the result, idleBlanked,
 * stops updates and drawing in the main loop. The desktop's settings are read at longer intervals
 * and kept in fields between the checks.
 */
#include "framework/app/VornAppBase.h"

#include "framework/widgets/WidgetManager.h"
#include "platform/system/Clock.h"

#include <algorithm>

namespace Vorn
{

namespace
{

constexpr uint32_t kSettingsReadInterval = 10000;

} // namespace

// ---------------------------------------------------------------------------
// Idle blanking

void VornAppBase::CheckIdleBlanking(uint32_t now)
{
    lastIdleCheck = now;
    if (!windowedCurrent || screenSaver)
    {
        // Full screen keeps the desktop's screensaver off and never blanks.
        if (idleBlanked)
            EndIdleBlanking();
        return;
    }
    // Unsigned subtraction gives the right interval even when the tick count has wrapped around to
    // 0.
    if (now - lastScreenSaverRead > kSettingsReadInterval)
    {
        lastScreenSaverRead = now;
        const Platform::ScreenSaverSettings settings =
            windowSystem->GetScreenSaverSettings(mainWindow);
        // A desktop that does not tell has no screensaver to make room for.
        screenSaverActive = settings.known && settings.active;
        // Two seconds ahead of the screensaver, but at least one second: a timeout of 600 gives
        // 598000 ms, one of 2 or less gives 1000.
        idleBlankDelay =
            static_cast<uint32_t>(std::max<int64_t>(int64_t(settings.timeoutSeconds) - 2, 1)) *
            1000;
        if (!screenSaverActive && idleBlanked)
            EndIdleBlanking();
    }
    const Platform::DesktopIdle desktop = windowSystem->GetDesktopIdle(mainWindow);
    if (desktop.known)
        lastInputTime = now - desktop.idleMs;
    if (!screenSaverActive)
        return;
    // Input may have been noted after now was taken. The negative difference is raised to 0, as it
    // would otherwise turn into a huge unsigned idle time.
    const uint32_t idle =
        static_cast<uint32_t>(std::max(Platform::TickDifference(now, lastInputTime), 0));
    // Blanking begins above the delay. It ends below it, and not while the screensaver itself is
    // running.
    if (!idleBlanked)
        idleBlanked = idle > idleBlankDelay;
    else if (!desktop.screenSaverRunning && idle < idleBlankDelay)
        EndIdleBlanking();
}

void VornAppBase::EndIdleBlanking()
{
    idleBlanked = false;
    widgetManager->MarkAllDirty();
}

} // namespace Vorn
