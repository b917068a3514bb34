/*
 * Runs windows, input, timers, cursors, message boxes and the clipboard on SDL. The video system
 * starts on first need, in EnsureVideo, and is tried only once. CollectMessages moves SDL events,
 * signals, notices from other instances and due timers into one queue, which PeekMessage empties
 * from the front; a lock guards that queue. Windows made hidden exist only as handles without an
 * SDL window, so most calls look the handle up and do nothing when there is none. Once the display
 * connection is lost, windows are reported closed and their SDL objects are no longer torn down.
 */
#include "platform/window/SdlWindowSystem.h"

#include "platform/system/Clock.h"
#include "platform/window/DisplayLossWatch.h"
#include "platform/window/HandCursors.h"
#include "platform/window/HeadlessMessageBox.h"
#include "platform/window/MessageBoxChild.h"
#include "platform/window/MessageBoxText.h"
#include "platform/window/ShellOpen.h"
#include "platform/window/ShutdownSignals.h"
#include "platform/window/X11ScreenSaver.h"
#include "platform/window/X11WindowMap.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <tuple>
#include <vector>

namespace Vorn::Platform
{

namespace
{

bool IsHeadlessDriver(const char* name)
{
    return name == nullptr || std::strcmp(name, "dummy") == 0 ||
           std::strcmp(name, "offscreen") == 0;
}

// Hand and Drag come here only when the framework's own drawn cursor could not be made.
SDL_SystemCursor SdlCursorOf(SystemCursor cursor)
{
    switch (cursor)
    {
    case SystemCursor::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::Drag:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::No:
        return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursor::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursor::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursor::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursor::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursor::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// SDL places a new window's frame where it is asked to, but tells and takes positions of its
// client area; these are the frame's widths around that area (0 where nobody knows them).
struct Borders
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

Borders BordersOf(SDL_Window* native)
{
    Borders borders;
    // On failure all four go back to 0, so callers then work with the client area alone.
    if (SDL_GetWindowBordersSize(native, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) != 0)
        borders = {};
    return borders;
}

// The desktop video drivers the environment points at, in SDL's own order, and what to say
// when none of them can be reached.
struct DesktopDrivers
{
    std::string names;
    std::string unreachable;
};

DesktopDrivers FindDesktopDrivers()
{
    DesktopDrivers found;
    std::vector<std::string> displays;
    for (const auto& [variable, driver, kind] :
         {std::tuple{"DISPLAY", "x11", "X"}, std::tuple{"WAYLAND_DISPLAY", "wayland", "Wayland"}})
    {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as not set.
        if (value == nullptr || value[0] == '\0')
            continue;
        // SDL takes a comma-separated list and tries it in order: with both variables set this
        // becomes "x11,wayland".
        found.names += (found.names.empty() ? "" : ",") + std::string(driver);
        displays.push_back(std::string("the ") + kind + " display \"" + value + "\"");
    }
    if (displays.size() == 1)
        found.unreachable = displays[0] + " could not be reached";
    else if (displays.size() == 2)
        found.unreachable = "neither " + displays[0] + " nor " + displays[1] + " could be reached";
    return found;
}

// Where the pointer lies in the window's own pixels. SDL's last mouse position is that of its
// last mouse event, taken before the window moved or changed its size under a pointer that
// stayed still; an X server is asked where the pointer is now.
void PointerInWindow(SDL_Window* native, int& x, int& y)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
    {
        SDL_GetMouseState(&x, &y);
        return;
    }
    int windowX = 0;
    int windowY = 0;
    // Screen position less the window's own: a pointer at (500, 300) over a window at (400, 250)
    // lies at (100, 50).
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(native, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
}

} // namespace

SdlWindowSystem::SdlWindowSystem()
{
    // Set before the video system starts, so that SDL leaves the signals to ShutdownSignals. SDL
    // would turn them into quit events, which the translator passes over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that gives the window the focus (the window manager's click to focus) is a
    // click as well: X11 would drop one that comes right after the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    ShutdownSignals::Install();
}

SdlWindowSystem::~SdlWindowSystem()
{
    // With the display gone, what SDL holds for it is left alone: tearing down a drawing
    // context on a dead connection can crash.
    if (DisplayLossWatch::Lost())
        return;
    // Windows and cursors go before the video system they belong to.
    for (auto& [handle, native] : windows)
        DestroyNative(native);
    for (auto& [shape, cursor] : cursors)
        SDL_FreeCursor(cursor);
    if (videoReady)
    {
        // Must come before the line below, which closes the connection being watched.
        DisplayLossWatch::Forget();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindowSystem::DestroyNative(const NativeWindow& native)
{
    if (DisplayLossWatch::Lost())
        return;
    // The renderer draws into the window, so it goes first.
    if (native.renderer)
        SDL_DestroyRenderer(native.renderer);
    if (native.window)
        SDL_DestroyWindow(native.window);
}

bool SdlWindowSystem::EnsureVideo()
{
    // A failed start is not tried again; callers get the same answer each time and WindowError
    // keeps the reason.
    if (videoTried)
        return videoReady;
    videoTried = true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // A driver named by the user is left to SDL, and a failure then reports SDL's own error.
    if (asked == nullptr || asked[0] == '\0')
    {
        // Only the desktops the environment names; SDL would otherwise fall back to a driver
        // that shows nothing and run on without a window anyone can see.
        const DesktopDrivers desktops = FindDesktopDrivers();
        if (desktops.names.empty())
        {
            windowError = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, desktops.names.c_str());
        // Set in advance, so that if the start fails this message stands instead of SDL's; success
        // clears it below.
        windowError = desktops.unreachable;
    }
    videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoReady && windowError.empty())
        windowError = SDL_GetError();
    if (videoReady)
    {
        windowError.clear();
        // Typed characters reach the translator only as text events, which SDL sends while text
        // input is on.
        SDL_StartTextInput();
    }
    return videoReady;
}

// Looks only at the environment and does not start the video system, so a variable pointing at a
// dead display still counts as one.
bool SdlWindowSystem::HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && IsHeadlessDriver(driver))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// Null both for an unknown handle and for a window made hidden, which has an entry but no SDL
// window.
SDL_Window* SdlWindowSystem::NativeOf(WindowHandle window) const
{
    const auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.window;
}

void SdlWindowSystem::ShowNative(SDL_Window* native, bool show)
{
    // On X the window is mapped here: SDL would wait for the server's answer without end.
    if (!X11WindowMap::Applies(native))
        show ? SDL_ShowWindow(native) : SDL_HideWindow(native);
    else if (show)
        X11WindowMap::Show(native, kShowWaitMs);
    else
        X11WindowMap::Hide(native);
}

void SdlWindowSystem::CollectMessages()
{
    // Clearing videoReady makes this happen once; without that every later call would post the
    // close messages again. Hidden windows get none, as they were never on the display.
    if (videoReady && DisplayLossWatch::Lost())
    {
        // The windows are gone with the connection: each is closed as by its close box.
        videoReady = false;
        std::lock_guard guard(postedLock);
        for (const auto& [handle, native] : windows)
            if (native.window)
                posted.push_back({handle, Msg::Close, 0, 0});
    }
    if (videoReady)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            translated.clear();
            translator.Translate(event, translated);
            // A window moved or resized under a still pointer gets no mouse event of SDL.
            int x = 0;
            int y = 0;
            const WindowHandle moved = EventTranslator::PictureMovedIn(event);
            // Fails when the pointer is not over that window. The position comes back in the scale
            // of mouse events, as PointerAt needs it.
            if (moved != 0 && GetCursorPos(moved, x, y))
                translator.PointerAt(moved, x, y, translated);
            // Locked only while the messages are copied, after GetCursorPos and the translator are
            // done, so a thread in PostMessage is not held up by SDL.
            std::lock_guard guard(postedLock);
            for (const WindowMessage& message : translated)
                posted.push_back(message);
        }
    }
    std::lock_guard guard(postedLock);
    // Several signals before this point become one message.
    if (ShutdownSignals::Pending())
    {
        ShutdownSignals::Clear();
        posted.push_back({notifyWindow, Msg::EndSession, 1, 0});
    }
    // With no notify message set the instance is not polled at all.
    if (instance && notifyMessage != 0 && instance->Poll())
        posted.push_back({notifyWindow, notifyMessage, 0, 0});
    // Timers fire only when nothing else waits, so a busy queue delays them instead of being
    // flooded by them.
    if (!posted.empty())
        return;
    const uint32_t now = TickCount();
    for (Timer& timer : timers)
        if (now - timer.last >= timer.period)
        {
            // Restarting from now, not from the due time, drops missed periods: a 100 ms timer
            // looked at after 350 ms sends one message, not three.
            timer.last = now;
            posted.push_back({timer.window, Msg::Timer, timer.id, 0});
        }
}

bool SdlWindowSystem::PeekMessage(WindowMessage& out)
{
    {
        // The inner block gives the lock back before CollectMessages, which takes it itself. SDL
        // is asked for new events only once everything already queued has been handed out.
        std::lock_guard guard(postedLock);
        if (!posted.empty())
        {
            out = posted.front();
            posted.pop_front();
            return true;
        }
    }
    CollectMessages();
    std::lock_guard guard(postedLock);
    if (posted.empty())
        return false;
    out = posted.front();
    posted.pop_front();
    return true;
}

void SdlWindowSystem::PostMessage(const WindowMessage& message)
{
    std::lock_guard guard(postedLock);
    posted.push_back(message);
}

uint32_t SdlWindowSystem::RegisterMessage(const std::string& name)
{
    const auto found = registered.find(name);
    if (found != registered.end())
        return found->second;
    // Names are not removed here, so the count is always a fresh number: the first name gets
    // FirstRegistered, the second one more. The same name gives the same number each time.
    const uint32_t number = Msg::FirstRegistered + static_cast<uint32_t>(registered.size());
    registered.emplace(name, number);
    return number;
}

WindowHandle SdlWindowSystem::CreateWindow(const WindowParams& params)
{
    // Such a window needs no display: it has a handle from a counter of its own and is reached
    // through posted messages and timers.
    if (params.hidden)
    {
        const WindowHandle handle = nextHiddenHandle++;
        windows[handle] = {};
        return handle;
    }
    if (!EnsureVideo())
        return 0;
    windowError.clear();
    // Created unseen so that the connection is already watched when the window is first shown
    // below.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    SDL_Rect frame{params.x, params.y, params.width, params.height};
    if (params.fullScreen)
    {
        // The window is made as large as the desktop it covers: without a window manager
        // nobody else resizes it, while SDL lays the picture out for the desktop's size.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_BORDERLESS;
        // If the bounds cannot be read, the rectangle goes back to the requested one.
        if (SDL_GetDisplayBounds(0, &frame) != 0)
            frame = {params.x, params.y, params.width, params.height};
    }
    SDL_Window* window =
        SDL_CreateWindow(params.titleUtf8.c_str(), frame.x, frame.y, frame.w, frame.h, flags);
    if (!window)
    {
        windowError = SDL_GetError();
        return 0;
    }
    DisplayLossWatch::Watch(window);
    ShowNative(window, true);
    // The 3-D device draws through this renderer too; batching keeps its calls cheap.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    // Falls back to drawing in software. If that fails too the window is still kept, without a
    // renderer, and Present returns false for it.
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // The application draws in the size it asked for and SDL scales it. For 800 x 600 on a 1920 x
    // 1080 desktop the factor is 1.8, so the picture is 1440 x 1080 with bars of 240 pixels left
    // and right.
    if (renderer)
        SDL_RenderSetLogicalSize(renderer, params.width, params.height);
    const WindowHandle handle = SDL_GetWindowID(window);
    windows[handle] = {window, renderer};
    return handle;
}

void SdlWindowSystem::DestroyWindow(WindowHandle window)
{
    const auto found = windows.find(window);
    if (found == windows.end())
        return;
    DestroyNative(found->second);
    windows.erase(found);
    // A timer left behind would go on posting to a handle that no longer exists. Messages already
    // queued for the window stay in the queue.
    std::erase_if(timers, [window](const Timer& timer) { return timer.window == window; });
}

void SdlWindowSystem::ShowWindow(WindowHandle window, bool show)
{
    // SDL waits for the server to say the window is shown or hidden: on a lost connection
    // that wait would never end.
    if (DisplayLossWatch::Check())
        return;
    if (SDL_Window* native = NativeOf(window))
    {
        // Marks just the stretch in which the wait can happen, as a loss seen while it is set ends
        // the process at once. It must be taken back afterwards, or a later loss could not close
        // the program in the ordinary way.
        DisplayLossWatch::SetWaiting(true);
        ShowNative(native, show);
        DisplayLossWatch::SetWaiting(false);
    }
}

void SdlWindowSystem::RestoreWindow(WindowHandle window)
{
    if (SDL_Window* native = NativeOf(window))
        SDL_RestoreWindow(native);
}

void SdlWindowSystem::BringToFront(WindowHandle window)
{
    if (SDL_Window* native = NativeOf(window))
        SDL_RaiseWindow(native);
}

bool SdlWindowSystem::IsMinimized(WindowHandle window)
{
    SDL_Window* native = NativeOf(window);
    return native && (SDL_GetWindowFlags(native) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindowSystem::IsActive(WindowHandle window)
{
    SDL_Window* native = NativeOf(window);
    return native && SDL_GetKeyboardFocus() == native;
}

void SdlWindowSystem::SetTitle(WindowHandle window, const std::string& titleUtf8)
{
    if (SDL_Window* native = NativeOf(window))
        SDL_SetWindowTitle(native, titleUtf8.c_str());
}

// Gives the outer frame. A client area of 800 x 600 at (100, 100) with borders of 4, and 24 on
// top, becomes 808 x 628 at (96, 76). Without an SDL window the default rectangle comes back.
ScreenRect SdlWindowSystem::GetWindowRect(WindowHandle window)
{
    ScreenRect rect;
    if (SDL_Window* native = NativeOf(window))
    {
        const Borders borders = BordersOf(native);
        SDL_GetWindowPosition(native, &rect.x, &rect.y);
        SDL_GetWindowSize(native, &rect.width, &rect.height);
        rect.x -= borders.left;
        rect.y -= borders.top;
        rect.width += borders.left + borders.right;
        rect.height += borders.top + borders.bottom;
    }
    return rect;
}

void SdlWindowSystem::MoveWindow(WindowHandle window, int x, int y)
{
    if (SDL_Window* native = NativeOf(window))
    {
        // The reverse of GetWindowRect: x and y name the frame's corner and SDL wants the client
        // area's, so moving a window to the corner just read leaves it in place.
        const Borders borders = BordersOf(native);
        SDL_SetWindowPosition(native, x + borders.left, y + borders.top);
    }
}

ScreenRect SdlWindowSystem::GetWorkArea()
{
    // The answer when there is no video system to ask. With one, the area free of panels is
    // preferred and the whole display is the second choice.
    SDL_Rect area = {0, 0, 1024, 768};
    if (EnsureVideo() && SDL_GetDisplayUsableBounds(0, &area) != 0)
        SDL_GetDisplayBounds(0, &area);
    return {area.x, area.y, area.w, area.h};
}

ScreenRect SdlWindowSystem::GetDesktop()
{
    SDL_Rect area = {0, 0, 1024, 768};
    if (EnsureVideo())
        SDL_GetDisplayBounds(0, &area);
    return {area.x, area.y, area.w, area.h};
}

void SdlWindowSystem::SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs)
{
    // One timer for each window and id: setting it again changes the period but not the moment it
    // last fired, from which the new period counts.
    for (Timer& timer : timers)
        if (timer.window == window && timer.id == id)
        {
            timer.period = periodMs;
            return;
        }
    // Starts from now, so the first message comes after a full period; a period of 0 becomes 1 ms.
    timers.push_back({window, id, periodMs == 0 ? 1 : periodMs, TickCount()});
}

// The handle goes unused, because SDL captures the mouse for the program and not for a window
// named by the caller.
void SdlWindowSystem::SetCapture(WindowHandle)
{
    SDL_CaptureMouse(SDL_TRUE);
}
void SdlWindowSystem::ReleaseCapture()
{
    SDL_CaptureMouse(SDL_FALSE);
}

void SdlWindowSystem::SetCursor(SystemCursor cursor)
{
    if (!videoReady)
        return;
    if (cursor == SystemCursor::None)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // A reference into the map: the first use makes an empty slot that is filled below, later uses
    // find the cursor ready. The destructor frees them all.
    SDL_Cursor*& native = cursors[cursor];
    if (!native && (cursor == SystemCursor::Hand || cursor == SystemCursor::Drag))
    {
        const HandCursors::Shape shape =
            cursor == SystemCursor::Hand ? HandCursors::PointingHand() : HandCursors::OpenHand();
        uint8_t data[HandCursors::Size * HandCursors::Size / 8];
        uint8_t mask[HandCursors::Size * HandCursors::Size / 8];
        HandCursors::ToBitPlanes(shape, data, mask);
        native = SDL_CreateCursor(data, mask, HandCursors::Size, HandCursors::Size, shape.hotX,
                                  shape.hotY);
    }
    // Reached by every other shape, and by Hand and Drag if SDL refused the drawn one.
    if (!native)
        native = SDL_CreateSystemCursor(SdlCursorOf(cursor));
    if (native)
        SDL_SetCursor(native);
    // Undoes an earlier None, which had hidden the pointer.
    SDL_ShowCursor(SDL_ENABLE);
}

bool SdlWindowSystem::GetCursorPos(WindowHandle window, int& x, int& y)
{
    SDL_Window* native = NativeOf(window);
    // The null check has to stand beside the focus test: with no window under the pointer SDL
    // returns null, which would equal a missing window. On false, x and y are left as they were.
    if (!native || SDL_GetMouseFocus() != native)
        return false;
    PointerInWindow(native, x, y);
    // Mouse events come scaled to the renderer's logical size; so does this position.
    if (SDL_Renderer* renderer = SDL_GetRenderer(native))
    {
        float logicalX = 0, logicalY = 0;
        SDL_RenderWindowToLogical(renderer, x, y, &logicalX, &logicalY);
        // Rounds down instead of towards zero, so a point just left of the picture, at -0.4,
        // becomes -1 and not column 0.
        x = static_cast<int>(std::floor(logicalX));
        y = static_cast<int>(std::floor(logicalY));
    }
    return true;
}

void SdlWindowSystem::SetCursorPos(WindowHandle window, int x, int y)
{
    SDL_Window* native = NativeOf(window);
    if (!native)
        return;
    // The place is in the renderer's logical size, as mouse events are.
    if (SDL_Renderer* renderer = SDL_GetRenderer(native))
        SDL_RenderLogicalToWindow(renderer, static_cast<float>(x) + 0.5f,
                                  static_cast<float>(y) + 0.5f, &x, &y);
    SDL_WarpMouseInWindow(native, x, y);
}

void SdlWindowSystem::AllowScreenSaver(bool allow)
{
    if (!EnsureVideo())
        return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

ScreenSaverSettings SdlWindowSystem::GetScreenSaverSettings(WindowHandle window)
{
    // Asks only if the video system is already running and does not start it for this; otherwise
    // default values are returned.
    return videoReady ? X11ScreenSaver::Settings(NativeOf(window)) : ScreenSaverSettings();
}

DesktopIdle SdlWindowSystem::GetDesktopIdle(WindowHandle window)
{
    return videoReady ? X11ScreenSaver::Idle(NativeOf(window)) : DesktopIdle();
}

// Shows a black picture. False means nothing was drawn: no such window, no renderer or a lost
// connection.
bool SdlWindowSystem::Present(WindowHandle window)
{
    const auto found = windows.find(window);
    if (found == windows.end() || !found->second.renderer || DisplayLossWatch::Lost())
        return false;
    SDL_SetRenderDrawColor(found->second.renderer, 0, 0, 0, 255);
    SDL_RenderClear(found->second.renderer);
    SDL_RenderPresent(found->second.renderer);
    return true;
}

// Takes in what the desktop has sent without handing out any message. New ones join the back of
// the queue, so with 3 waiting beforehand those from index 3 on are looked at. They stay queued
// for PeekMessage, so this must not run while another thread is emptying the queue.
DesktopAnswer SdlWindowSystem::AnswerDesktop()
{
    size_t seen = 0;
    {
        std::lock_guard guard(postedLock);
        seen = posted.size();
    }
    CollectMessages();
    DesktopAnswer answer;
    std::lock_guard guard(postedLock);
    for (size_t i = seen; i < posted.size(); ++i)
    {
        answer.closeAsked |= posted[i].message == Msg::Close;
        answer.repaintAsked |= posted[i].message == Msg::Paint;
    }
    return answer;
}

bool SdlWindowSystem::ShowsMessageBoxes()
{
    // A video system not yet tried does not stand in the way. One that failed to start, or was
    // lost with its connection, does, and the text then goes to the error stream.
    return HasDisplay() && !(videoTried && !videoReady);
}

int SdlWindowSystem::ShowMessageBox(WindowHandle owner, const std::string& textUtf8,
                                    const std::string& captionUtf8, uint32_t type)
{
    // Once the program is asked to end, no box holds it up.
    if (!ShowsMessageBoxes() || ShutdownSignals::Pending())
        return HeadlessMessageBox::Show(std::cerr, textUtf8, captionUtf8, type);
    const int fallback = HeadlessMessageBox::DefaultAnswer(type);

    using namespace MessageBoxResult;
    // The button ids are the result codes themselves, so SDL's answer can be returned as it is.
    std::vector<SDL_MessageBoxButtonData> buttons;
    switch (type & MessageBoxType::ButtonMask)
    {
    case MessageBoxType::OkCancel:
        buttons = {{0, Ok, "OK"}, {0, Cancel, "Cancel"}};
        break;
    case MessageBoxType::YesNoCancel:
        buttons = {{0, Yes, "Yes"}, {0, No, "No"}, {0, Cancel, "Cancel"}};
        break;
    case MessageBoxType::YesNo:
        buttons = {{0, Yes, "Yes"}, {0, No, "No"}};
        break;
    case MessageBoxType::RetryCancel:
        buttons = {{0, Retry, "Retry"}, {0, Cancel, "Cancel"}};
        break;
    default:
        buttons = {{0, Ok, "OK"}};
        break;
    }
    // Return presses the same button that would be the answer without a display.
    for (SDL_MessageBoxButtonData& button : buttons)
        if (button.buttonid == fallback)
            button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    const uint32_t icon = type & MessageBoxType::IconMask;
    if (icon == MessageBoxType::IconError)
        flags = SDL_MESSAGEBOX_ERROR;
    else if (icon == MessageBoxType::IconWarning)
        flags = SDL_MESSAGEBOX_WARNING;
    // Kept in a variable because the data below holds only a pointer to its characters, which must
    // last until the box is closed.
    const std::string shownText = MessageBoxText::Wrap(textUtf8);
    const SDL_MessageBoxData data = {flags,
                                     NativeOf(owner),
                                     captionUtf8.c_str(),
                                     shownText.c_str(),
                                     static_cast<int>(buttons.size()),
                                     buttons.data(),
                                     nullptr};
    int answer = 0;
    // Begin and End must enclose this one call on the same thread, since a child process is tied
    // to the program only if it is forked between them.
    MessageBoxChild::Begin();
    const int shown = SDL_ShowMessageBox(&data, &answer);
    MessageBoxChild::End();
    // A box closed by a signal to end was seen: the program ends without writing it out.
    if (shown != 0 && ShutdownSignals::Pending())
        return fallback;
    // SDL gives a button id of -1 when the box was closed without a choice. That and a box that
    // could not be shown are answered with the default button, and the text is written out.
    if (shown != 0 || answer < 0)
        return HeadlessMessageBox::Show(std::cerr, textUtf8, captionUtf8, type);
    return answer;
}

std::string SdlWindowSystem::GetClipboardText()
{
    if (!EnsureVideo())
        return {};
    char* text = SDL_GetClipboardText();
    // Copied first, because the buffer belongs to SDL and is released on the next line.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool SdlWindowSystem::SetClipboardText(const std::string& textUtf8)
{
    return EnsureVideo() && SDL_SetClipboardText(textUtf8.c_str()) == 0;
}

bool SdlWindowSystem::OpenUrl(const std::string& url)
{
    return ShellOpen::OpenUrl(url);
}

SingleInstance::Outcome SdlWindowSystem::AcquireSingleInstance(const std::string& product,
                                                               const std::string& saveFolder)
{
    instance = std::make_unique<SingleInstance>(product, saveFolder);
    return instance->Acquire();
}

void SdlWindowSystem::NotifyRunningInstance(const std::string& product)
{
    // An instance already acquired is used again; otherwise one is made from the product name
    // alone, just to send the notice.
    if (!instance)
        instance = std::make_unique<SingleInstance>(product);
    instance->Notify();
}

// The window also receives the end-of-session message, even when the message number is 0 and
// notices from other instances are off.
void SdlWindowSystem::SetNotifyTarget(WindowHandle window, uint32_t message)
{
    notifyWindow = window;
    notifyMessage = message;
}

void SdlWindowSystem::Exit(int code)
{
    // std::exit does not unwind the stack, so the destructor of a window system owned further up
    // would not run; SDL is closed here instead, with the watch ended first. On a lost connection
    // both are skipped.
    if (!DisplayLossWatch::Lost())
    {
        DisplayLossWatch::Forget();
        SDL_Quit();
    }
    std::exit(code);
}

std::string SdlWindowSystem::WindowError()
{
    return windowError;
}

std::unique_ptr<WindowSystem> MakeSdlWindowSystem()
{
    return std::make_unique<SdlWindowSystem>();
}

} // namespace Vorn::Platform
