#pragma once

#include "platform/window/SingleInstance.h"
#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn::Platform
{

// Cursor shapes: the system's, and the framework's own pointing hand and open hand.
enum class SystemCursor
{
    Arrow,
    Hand,
    Drag,
    IBeam,
    No,
    SizeAll,
    SizeNESW,
    SizeNS,
    SizeNWSE,
    SizeWE,
    Wait,
    None,
};

// Message box types and answers.
namespace MessageBoxType
{
constexpr uint32_t Ok = 0x0000;
constexpr uint32_t OkCancel = 0x0001;
constexpr uint32_t YesNoCancel = 0x0003;
constexpr uint32_t YesNo = 0x0004;
constexpr uint32_t RetryCancel = 0x0005;
constexpr uint32_t ButtonMask = 0x000F;
constexpr uint32_t IconError = 0x0010;
constexpr uint32_t IconQuestion = 0x0020;
constexpr uint32_t IconWarning = 0x0030;
constexpr uint32_t IconInformation = 0x0040;
constexpr uint32_t IconMask = 0x00F0;
constexpr uint32_t DefaultButton2 = 0x0100;
constexpr uint32_t DefaultButton3 = 0x0200;
} // namespace MessageBoxType

namespace MessageBoxResult
{
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Retry = 4;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageBoxResult

struct WindowParams
{
    std::string titleUtf8;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    bool hidden = false; // a window without a surface (the invisible helper window)
};

struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The desktop's screensaver settings; known is false when the desktop does not tell.
struct ScreenSaverSettings
{
    bool known = false;
    // It starts after timeoutSeconds without input.
    bool active = false;
    uint32_t timeoutSeconds = 0;
};

// The desktop's idleness now; known is false when the desktop does not tell.
struct DesktopIdle
{
    bool known = false;
    // Since the last input anywhere on the desktop.
    uint32_t idleMs = 0;
    // The screensaver shows.
    bool screenSaverRunning = false;
};

// What the desktop asked of the program's windows while it was busy.
struct DesktopAnswer
{
    bool closeAsked = false;   // a window's close box, or the display gone
    bool repaintAsked = false; // a window's picture was lost: show the frame again
};

// The windowing services the application object uses. One real implementation
// over SDL; tests drive the application through a fake.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // Takes the next message for any window of the process; false when none is waiting.
    virtual bool PeekMessage(WindowMessage& out) = 0;
    virtual void PostMessage(const WindowMessage& message) = 0;
    // The number of a message registered under a name (the same name gives the same number).
    virtual uint32_t RegisterMessage(const std::string& name) = 0;

    // 0 when no window could be made; WindowError then tells why.
    virtual WindowHandle CreateWindow(const WindowParams& params) = 0;
    virtual void DestroyWindow(WindowHandle window) = 0;
    virtual void ShowWindow(WindowHandle window, bool show) = 0;
    virtual void RestoreWindow(WindowHandle window) = 0;
    virtual void BringToFront(WindowHandle window) = 0;
    virtual bool IsMinimized(WindowHandle window) = 0;
    virtual bool IsActive(WindowHandle window) = 0;
    virtual void SetTitle(WindowHandle window, const std::string& titleUtf8) = 0;
    // Outer rectangle in desktop coordinates.
    virtual ScreenRect GetWindowRect(WindowHandle window) = 0;
    virtual void MoveWindow(WindowHandle window, int x, int y) = 0;
    virtual ScreenRect GetWorkArea() = 0;
    virtual ScreenRect GetDesktop() = 0;

    // Posts Msg::Timer with the id to the window every periodMs milliseconds.
    virtual void SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs) = 0;
    virtual void SetCapture(WindowHandle window) = 0;
    virtual void ReleaseCapture() = 0;
    virtual void SetCursor(SystemCursor cursor) = 0;
    // The cursor in the coordinates of the window's mouse messages (its client area, scaled
    // as its picture is); false when the cursor is over another window or none.
    virtual bool GetCursorPos(WindowHandle window, int& x, int& y) = 0;
    // Moves the cursor to that place of the window (the coordinates GetCursorPos gives).
    virtual void SetCursorPos(WindowHandle window, int x, int y) = 0;

    // Whether the desktop's screensaver may start over the program's windows.
    virtual void AllowScreenSaver(bool allow) {}
    // The screensaver and idleness of the window's desktop.
    virtual ScreenSaverSettings GetScreenSaverSettings(WindowHandle window) { return {}; }
    virtual DesktopIdle GetDesktopIdle(WindowHandle window) { return {}; }

    // Shows the current frame of the window (a cleared frame until the display exists).
    virtual bool Present(WindowHandle window) = 0;

    // A box where one can be seen; otherwise its caption and text go to the terminal and the
    // default button is the answer.
    virtual int ShowMessageBox(WindowHandle owner, const std::string& textUtf8,
                               const std::string& captionUtf8, uint32_t type) = 0;
    // Whether ShowMessageBox shows a box on a display (rather than on the terminal).
    virtual bool ShowsMessageBoxes() { return false; }
    // Answers the desktop (a window manager's ping) during long work on the main thread and
    // says what its events ask; they stay queued for the program's next messages.
    virtual DesktopAnswer AnswerDesktop() { return {}; }
    virtual std::string GetClipboardText() = 0;
    virtual bool SetClipboardText(const std::string& textUtf8) = 0;
    virtual bool OpenUrl(const std::string& url) = 0;
    // Why the last window could not be made ("the X display \":1\" could not be reached");
    // empty when it was made or nobody knows.
    virtual std::string WindowError() { return {}; }

    // The single running copy on a save folder (the folder the program saves its players in):
    // whether this process holds it (SingleInstance::Acquire). A second copy tells the first
    // with NotifyRunningInstance; the first receives notifyMessage on notifyWindow.
    virtual SingleInstance::Outcome AcquireSingleInstance(const std::string& product,
                                                          const std::string& saveFolder) = 0;
    virtual void NotifyRunningInstance(const std::string& product) = 0;
    virtual void SetNotifyTarget(WindowHandle notifyWindow, uint32_t notifyMessage) = 0;

    // Ends the process with the code, running the process-wide exit handlers.
    [[noreturn]] virtual void Exit(int code) = 0;
};

// The window system over SDL2.
std::unique_ptr<WindowSystem> MakeSdlWindowSystem();

} // namespace Vorn::Platform
