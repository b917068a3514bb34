/*
 * Declares the SDL2 side of the WindowSystem interface, so that windows, messages, timers,
 * cursors, message boxes and the single-instance check share one object. Callers hold WindowHandle
 * values, and a private map ties these to the SDL pointers behind them. SDL's types are only
 * forward-declared, which keeps its headers out of code that includes this one. Posted messages
 * have a queue of their own, apart from the translated ones.
 */
#pragma once

#include "platform/window/EventTranslator.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/WindowSystem.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace Vorn::Platform
{

// The window system over SDL2. Windows that are created hidden exist only as
// handles (they receive posted messages and timers). Without a display every
// message box goes to stderr.
class SdlWindowSystem : public WindowSystem
{
public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;

    bool PeekMessage(WindowMessage& out) override;
    void PostMessage(const WindowMessage& message) override;
    uint32_t RegisterMessage(const std::string& name) override;

    WindowHandle CreateWindow(const WindowParams& params) override;
    void DestroyWindow(WindowHandle window) override;
    void ShowWindow(WindowHandle window, bool show) override;
    void RestoreWindow(WindowHandle window) override;
    void BringToFront(WindowHandle window) override;
    bool IsMinimized(WindowHandle window) override;
    bool IsActive(WindowHandle window) override;
    void SetTitle(WindowHandle window, const std::string& titleUtf8) override;
    ScreenRect GetWindowRect(WindowHandle window) override;
    void MoveWindow(WindowHandle window, int x, int y) override;
    ScreenRect GetWorkArea() override;
    ScreenRect GetDesktop() override;

    void SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs) override;
    void SetCapture(WindowHandle window) override;
    void ReleaseCapture() override;
    void SetCursor(SystemCursor cursor) override;
    bool GetCursorPos(WindowHandle window, int& x, int& y) override;
    void SetCursorPos(WindowHandle window, int x, int y) override;
    void AllowScreenSaver(bool allow) override;
    ScreenSaverSettings GetScreenSaverSettings(WindowHandle window) override;
    DesktopIdle GetDesktopIdle(WindowHandle window) override;
    bool Present(WindowHandle window) override;

    int ShowMessageBox(WindowHandle owner, const std::string& textUtf8,
                       const std::string& captionUtf8, uint32_t type) override;
    bool ShowsMessageBoxes() override;
    DesktopAnswer AnswerDesktop() override;
    std::string GetClipboardText() override;
    bool SetClipboardText(const std::string& textUtf8) override;
    bool OpenUrl(const std::string& url) override;

    std::string WindowError() override;

    // Held does not prove a lock: SingleInstance also returns it, after a warning, when no lock
    // file could be made or locked. Unsure means that the save folder could not be checked.
    SingleInstance::Outcome AcquireSingleInstance(const std::string& product,
                                                  const std::string& saveFolder) override;
    void NotifyRunningInstance(const std::string& product) override;
    void SetNotifyTarget(WindowHandle notifyWindow, uint32_t notifyMessage) override;

    [[noreturn]] void Exit(int code) override;

    // True when SDL's video could start on a real display.
    static bool HasDisplay();

private:
    // Plain pointers without a destructor: erasing a map entry frees nothing, so the SDL objects
    // have to be destroyed explicitly.
    struct NativeWindow
    {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
    };
    struct Timer
    {
        WindowHandle window;
        uint32_t id;
        uint32_t period;
        // Unsigned 32-bit, so a tick difference survives the wrap: 0x10 minus 0xFFFFFFF0 gives 32.
        uint32_t last;
    };

    bool EnsureVideo();
    void CollectMessages();
    static void DestroyNative(const NativeWindow& native);
    // Const, so the lookup cannot use the map's operator[], which would add an empty entry for an
    // unknown handle.
    SDL_Window* NativeOf(WindowHandle window) const;
    static void ShowNative(SDL_Window* native, bool show);
    // How long a window that the desktop does not map yet is waited for before the program
    // goes on (it shows once the window manager maps it).
    static constexpr unsigned kShowWaitMs = 5000;

    std::mutex postedLock;
    std::deque<WindowMessage> posted;
    EventTranslator translator;
    std::vector<WindowMessage> translated;
    std::map<WindowHandle, NativeWindow> windows;
    std::vector<Timer> timers;
    std::map<std::string, uint32_t> registered;
    std::map<SystemCursor, SDL_Cursor*> cursors;
    // Has to live as long as this copy counts as running, because its destructor drops the locks
    // and removes the socket. SingleInstance registers a callback that captures its own address,
    // so the object must stay where it is.
    std::unique_ptr<SingleInstance> instance;
    WindowHandle notifyWindow = 0;
    uint32_t notifyMessage = 0;
    WindowHandle nextHiddenHandle = 0x40000000;
    // Two flags tell three states apart: not tried, tried without success, and ready.
    bool videoTried = false;
    bool videoReady = false;
    std::string windowError;
};

} // namespace Vorn::Platform
