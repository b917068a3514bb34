/*
 * Joins a system window, a display and a widget tree into one crash report window. The constructor
 * sets ready only once the window exists and its display has a screen image for the widgets.
 * HandleInput passes messages to the widgets, and UpdateAndDraw, called repeatedly, updates them
 * and presents what they drew. Teardown goes from the widgets to the display to the window, since
 * each draws into the next.
 */
#include "framework/diagnostics/CrashReportWindow.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/display/ScreenDevice.h"
#include "platform/window/WindowSystem.h"

namespace Vorn
{

CrashReportWindow::CrashReportWindow(Platform::WindowSystem& system,
                                     std::unique_ptr<Platform::ScreenDevice> screen,
                                     WidgetHost* host, const std::string& titleUtf8, int x, int y,
                                     int width, int height)
    : system(system), screen(std::move(screen)), width(width), height(height)
{
    // The parameter screen was moved from above and is null here, so the member is named through
    // this.
    display = std::make_unique<DDInterface>(this, this->screen.get());
    widgets = std::make_unique<WidgetManager>(host);
    // Equal rectangles leave mouse positions unscaled: widget coordinates are window pixels.
    widgets->SetMouseRemap(Rect(0, 0, width, height), Rect(0, 0, width, height));

    Platform::WindowParams params;
    params.titleUtf8 = titleUtf8;
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    window = system.CreateWindow(params);
    // The widget tree exists even now, so Widgets() still works, but ready stays false and nothing
    // is drawn.
    if (window == 0)
        return;
    ready = display->StartDisplay(window, true) == DisplayInitResult::Ok &&
            display->ScreenImage() != nullptr;
    if (ready)
        widgets->SetScreenImage(display->ScreenImage());
}

CrashReportWindow::~CrashReportWindow()
{
    widgets->RemoveAllWidgets();
    widgets.reset();
    display->Cleanup();
    display.reset();
    if (window != 0)
        system.DestroyWindow(window);
}

const NativeDisplay* CrashReportWindow::GetDisplay()
{
    return display.get();
}

DisplayOptions CrashReportWindow::GetDisplayOptions()
{
    DisplayOptions options;
    options.width = width;
    options.height = height;
    options.colorDepth = 32;
    options.pageFlipping = false;
    return options;
}

void CrashReportWindow::Show(bool show)
{
    shown = show;
    system.ShowWindow(window, show);
    if (show)
    {
        system.BringToFront(window);
        // Makes the next UpdateAndDraw draw the whole window, not just the widgets that changed
        // while it was hidden.
        widgets->MarkAllDirty();
    }
}

void CrashReportWindow::HandleInput(const Platform::WindowMessage& message)
{
    namespace Msg = Platform::Msg;
    // Read as signed, so a position left of or above the window stays negative. Only the mouse
    // cases use x and y.
    const int x = Platform::SignedLowWord(message.lParam);
    const int y = Platform::SignedHighWord(message.lParam);
    switch (message.message)
    {
    case Msg::MouseMove:
        widgets->MouseMove(x, y);
        break;
    case Msg::LButtonDown:
    case Msg::LButtonDblClk:
        // The move goes first, so the widgets know the pointer's position before the press. A
        // double click arrives as a press with count 2.
        widgets->MouseMove(x, y);
        widgets->MouseDown(x, y, message.message == Msg::LButtonDown ? 1 : 2);
        break;
    case Msg::LButtonUp:
        widgets->MouseUp(x, y, 1);
        break;
    case Msg::MouseWheel:
        // Integer division: less than one full WheelDelta in a message counts as 0.
        widgets->MouseWheel(Platform::SignedHighWord(message.wParam) / Platform::WheelDelta);
        break;
    case Msg::KeyDown:
        widgets->KeyDown(message.wParam);
        break;
    case Msg::KeyUp:
        widgets->KeyUp(message.wParam);
        break;
    case Msg::Char:
        widgets->KeyChar(static_cast<wchar_t>(message.wParam));
        break;
    default:
        break;
    }
}

void CrashReportWindow::UpdateAndDraw()
{
    if (!ready || !shown)
        return;
    widgets->UpdateFrame();
    if (widgets->DrawScreen())
        display->Present();
}

} // namespace Vorn
