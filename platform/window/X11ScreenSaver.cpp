/*
 * Asks the X server for its screensaver timeout and for how long the user has been idle. Both
 * queries take the X display out of the SDL window, then call X functions through a table that is
 * filled with dlopen and dlsym on first use and shared from then on. When the display or a needed
 * function is missing, the result keeps its default values; known becomes true only once the
 * server was asked.
 */
#include "platform/window/X11ScreenSaver.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

// After every header of our own: the X headers define names such as None.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace Vorn::Platform
{

namespace
{

using GetScreenSaverCall = int (*)(Display*, int*, int*, int*, int*);
using DefaultRootCall = Window (*)(Display*);
using QueryExtensionCall = Bool (*)(Display*, int*, int*);
using QueryInfoCall = Status (*)(Display*, Drawable, XScreenSaverInfo*);

Display* DisplayOf(SDL_Window* window)
{
    if (window == nullptr)
        return nullptr;
    SDL_SysWMinfo info;
    // SDL reads the version before it fills the struct and refuses one it does not know, so this
    // must come first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

// The X calls, looked up once and kept (the libraries stay loaded).
struct ScreenSaverXCalls
{
    GetScreenSaverCall getScreenSaver = nullptr;
    DefaultRootCall defaultRoot = nullptr;
    QueryExtensionCall queryExtension = nullptr;
    QueryInfoCall queryInfo = nullptr;
};

template <typename Call> void ScreenSaverLookup(void* library, const char* name, Call& call)
{
    // A library that did not open leaves the pointer null, and dlsym returns null for an unknown
    // name, so callers need to test only the pointer.
    if (library != nullptr)
        call = reinterpret_cast<Call>(dlsym(library, name));
}

const ScreenSaverXCalls& ScreenSaverCalls()
{
    static const ScreenSaverXCalls calls = []
    {
        ScreenSaverXCalls found;
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
        void* xss = dlopen("libXss.so.1", RTLD_LAZY);
        ScreenSaverLookup(x11, "XGetScreenSaver", found.getScreenSaver);
        ScreenSaverLookup(x11, "XDefaultRootWindow", found.defaultRoot);
        ScreenSaverLookup(xss, "XScreenSaverQueryExtension", found.queryExtension);
        ScreenSaverLookup(xss, "XScreenSaverQueryInfo", found.queryInfo);
        return found;
    }();
    return calls;
}

} // namespace

ScreenSaverSettings X11ScreenSaver::Settings(SDL_Window* window)
{
    Display* display = DisplayOf(window);
    if (display == nullptr || ScreenSaverCalls().getScreenSaver == nullptr)
        return {};
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    ScreenSaverCalls().getScreenSaver(display, &timeout, &interval, &preferBlanking,
                                      &allowExposures);
    ScreenSaverSettings settings;
    settings.known = true;
    // A timeout of 0 turns the screensaver off.
    settings.active = timeout > 0;
    // The server counts in seconds. The test keeps a negative value from wrapping: -1 cast to
    // uint32_t would be 4294967295.
    settings.timeoutSeconds = timeout > 0 ? static_cast<uint32_t>(timeout) : 0;
    return settings;
}

DesktopIdle X11ScreenSaver::Idle(SDL_Window* window)
{
    Display* display = DisplayOf(window);
    const ScreenSaverXCalls& calls = ScreenSaverCalls();
    int eventBase = 0, errorBase = 0;
    // The tests run left to right: the pointers are checked before queryExtension is called, and
    // queryInfo below is reached only on a server that has the extension.
    if (display == nullptr || calls.defaultRoot == nullptr || calls.queryExtension == nullptr ||
        calls.queryInfo == nullptr || !calls.queryExtension(display, &eventBase, &errorBase))
        return {};
    XScreenSaverInfo info{};
    if (calls.queryInfo(display, calls.defaultRoot(display), &info) == 0)
        return {};
    DesktopIdle idle;
    idle.known = true;
    idle.idleMs = static_cast<uint32_t>(info.idle);
    // The other states, off and disabled, both count as not running.
    idle.screenSaverRunning = info.state == ScreenSaverOn;
    return idle;
}

} // namespace Vorn::Platform
