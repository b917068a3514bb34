#include "framework/app/VornAppBase.h"

#include "framework/core/Stopwatch.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/SystemFontMaker.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Vorn
{

namespace
{

constexpr int kOverlayMargin = 10;
constexpr int kOverlayGap = 15;

} // namespace

void VornAppBase::DrawOverlays()
{
    if (overlayKind == 0)
        DrawFpsOverlay();
    else if (overlayKind == 1)
        DrawMouseOverlay(widgetManager->GetLastMouseX(), widgetManager->GetLastMouseY());
    if (playing)
        DrawDemoTimeOverlay();
}

void VornAppBase::ShowOverlay(DeveloperOverlay& overlay, const char* text)
{
    if (!display)
        return;
    if (!overlayFont)
        overlayFont = SystemFontMaker::Make("Tahoma", 8);
    overlay.Show(display->Display(), *overlayFont, std::wstring(text, text + std::strlen(text)));
}

void VornAppBase::RestartFpsOverlay()
{
    Stopwatch::Start();
    fpsFrameCount = 0;
    fpsRestarted = true;
}

void VornAppBase::DrawFpsOverlay()
{
    ++fpsFrameCount;
    // An overlay on from the start has had no restart yet.
    if (statsOverlay.Image() == nullptr && !fpsRestarted)
        RestartFpsOverlay();
    const double elapsed = Stopwatch::GetDurationMs();
    if (elapsed < 1000 && !fpsRestarted)
        return;
    const int fps = fpsRestarted ? 0 : int(fpsFrameCount * 1000 / elapsed + 0.5);
    Stopwatch::Start();
    fpsFrameCount = 0;
    fpsRestarted = false;
    char text[32];
    std::snprintf(text, sizeof(text), "FPS: %d", fps);
    ShowOverlay(statsOverlay, text);
}

void VornAppBase::DrawMouseOverlay(int x, int y)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d,%d", x, y);
    ShowOverlay(statsOverlay, text);
}

void VornAppBase::DrawDemoTimeOverlay()
{
    const uint32_t now = Platform::TickCount();
    const uint32_t interval = speed > 0 ? uint32_t(std::min(1000 / speed, 1e9)) : 1000;
    if (demoTimeOverlay.Image() != nullptr && now - lastDemoTimeOverlay < interval)
        return;
    lastDemoTimeOverlay = now;
    const long long left = std::max(
        0LL, (static_cast<long long>(demoRecorder->GetDemoLength()) - updateCount) * frameTime);
    char text[32];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", left / 3600000, left / 60000 % 60,
                  left / 1000 % 60);
    ShowOverlay(demoTimeOverlay, text);
}

void VornAppBase::CopyOverlaysToScreen()
{
    DDImage* screen = display ? display->ScreenImage() : nullptr;
    if (screen == nullptr)
        return;
    Graphics graphics(screen);
    int statsHeight = 0;
    if (DDImage* stats = statsOverlay.Image())
    {
        statsHeight = stats->height;
        graphics.DrawImageAt(stats, screen->width - stats->width - kOverlayMargin,
                             screen->height - stats->height - kOverlayMargin);
    }
    DDImage* time = demoTimeOverlay.Image();
    if (playing && time != nullptr)
        graphics.DrawImageAt(time, screen->width - time->width - kOverlayMargin,
                             screen->height - statsHeight - time->height - kOverlayGap);
}

} // namespace Vorn
