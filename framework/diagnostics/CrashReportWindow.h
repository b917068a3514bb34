#pragma once

#include "framework/graphics/DisplayHost.h"
#include "platform/window/WindowMessage.h"

#include <memory>
#include <string>

namespace Vorn
{

namespace Platform
{
class ScreenDevice;
class WindowSystem;
} // namespace Platform

class DDInterface;
class WidgetHost;
class WidgetManager;

// One window of the crash reporter process: a window of the window system at a place
// on the desktop, with a display of its own and a widget tree drawn into it. It is drawn
// once the caller shows it, with its widgets in.
class CrashReportWindow : public DisplayHost
{
public:
    CrashReportWindow(Platform::WindowSystem& system,
                      std::unique_ptr<Platform::ScreenDevice> screen, WidgetHost* host,
                      const std::string& titleUtf8, int x, int y, int width, int height);
    ~CrashReportWindow() override;
    CrashReportWindow(const CrashReportWindow&) = delete;
    CrashReportWindow& operator=(const CrashReportWindow&) = delete;

    // The window exists and its display started.
    bool IsReady() const { return ready; }
    Platform::WindowHandle Handle() const { return window; }
    WidgetManager& Widgets() { return *widgets; }
    int Width() const { return width; }
    int Height() const { return height; }

    void Show(bool show);
    // Mouse and key messages of this window, to its widgets.
    void HandleInput(const Platform::WindowMessage& message);
    // Updates the widgets, draws what changed and shows it.
    void UpdateAndDraw();

    // The display's view of its owner.
    void RegisterImage(MemoryImage* image) override {}
    void UnregisterImage(MemoryImage* image) override {}
    bool Is3DAccelerated() override { return false; }
    void DropImageTextures(MemoryImage* image) override {}
    const NativeDisplay* GetDisplay() override;
    bool CopyTexturesToImage(MemoryImage* image) override { return false; }
    DisplayOptions GetDisplayOptions() override;

private:
    Platform::WindowSystem& system;
    std::unique_ptr<Platform::ScreenDevice> screen;
    std::unique_ptr<DDInterface> display;
    std::unique_ptr<WidgetManager> widgets;
    Platform::WindowHandle window = 0;
    int width;
    int height;
    bool ready = false;
    bool shown = false;
};

} // namespace Vorn
