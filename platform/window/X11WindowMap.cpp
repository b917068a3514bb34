#include "platform/window/X11WindowMap.h"

#include "platform/system/ShutdownRequest.h"
#include "platform/window/DisplayLossWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

// After every header of our own: the X headers define names such as None.
#include <X11/Xlib.h>

namespace Vorn::Platform
{

namespace
{

using Clock = std::chrono::steady_clock;
constexpr auto kAskAgain = std::chrono::seconds(1);
constexpr auto kPoll = std::chrono::milliseconds(5);

// The X calls, looked up once (SDL loads the library, so it is not linked).
struct WindowMapXCalls
{
    int (*mapRaised)(Display*, Window) = nullptr;
    Status (*withdraw)(Display*, Window, int) = nullptr;
    Status (*attributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*defaultScreen)(Display*) = nullptr;

    bool Found() const { return mapRaised && withdraw && attributes && flush && defaultScreen; }
};

template <typename Call> void WindowMapLookup(void* library, const char* name, Call& call)
{
    if (library != nullptr)
        call = reinterpret_cast<Call>(dlsym(library, name));
}

const WindowMapXCalls& WindowMapCalls()
{
    static const WindowMapXCalls calls = []
    {
        WindowMapXCalls found;
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
        WindowMapLookup(x11, "XMapRaised", found.mapRaised);
        WindowMapLookup(x11, "XWithdrawWindow", found.withdraw);
        WindowMapLookup(x11, "XGetWindowAttributes", found.attributes);
        WindowMapLookup(x11, "XFlush", found.flush);
        WindowMapLookup(x11, "XDefaultScreen", found.defaultScreen);
        return found;
    }();
    return calls;
}

struct XWindow
{
    Display* display = nullptr;
    Window window = 0;
};

XWindow XWindowOf(SDL_Window* window)
{
    if (window == nullptr || !WindowMapCalls().Found())
        return {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

bool Viewable(const XWindow& x)
{
    XWindowAttributes attributes{};
    return WindowMapCalls().attributes(x.display, x.window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool Asked()
{
    return ShutdownRequest::Raised() || DisplayLossWatch::Lost();
}

} // namespace

bool X11WindowMap::Applies(SDL_Window* window)
{
    return XWindowOf(window).display != nullptr;
}

bool X11WindowMap::Show(SDL_Window* window, unsigned waitMs)
{
    const XWindow x = XWindowOf(window);
    if (x.display == nullptr || DisplayLossWatch::Lost())
        return false;
    // Real time, whatever clock the program runs on: the server answers in real time.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(waitMs);
    Clock::time_point asked = Clock::now();
    WindowMapCalls().mapRaised(x.display, x.window);
    WindowMapCalls().flush(x.display);
    // SDL's events are pumped meanwhile: its map notice marks the window shown in SDL too.
    while (!Viewable(x))
    {
        SDL_PumpEvents();
        const Clock::time_point now = Clock::now();
        if (Asked() || now >= end)
            return false;
        if (now - asked >= kAskAgain)
        {
            // A window manager that took over meanwhile may have lost the first request.
            asked = now;
            WindowMapCalls().mapRaised(x.display, x.window);
            WindowMapCalls().flush(x.display);
        }
        std::this_thread::sleep_for(kPoll);
    }
    SDL_PumpEvents();
    return true;
}

void X11WindowMap::Hide(SDL_Window* window)
{
    const XWindow x = XWindowOf(window);
    if (x.display == nullptr || DisplayLossWatch::Lost())
        return;
    WindowMapCalls().withdraw(x.display, x.window, WindowMapCalls().defaultScreen(x.display));
    WindowMapCalls().flush(x.display);
}

} // namespace Vorn::Platform
