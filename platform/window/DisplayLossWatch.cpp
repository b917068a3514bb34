#include "platform/window/DisplayLossWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Vorn::Platform
{

namespace
{

std::atomic<bool> gLost{false};

using Sync = int (*)(void* display, int discard);
void* gDisplay = nullptr;
Sync gSync = nullptr;

// The X library's own handler types, with the display as an opaque pointer; SDL loads the
// library, so it is looked up at run time rather than linked.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using IoErrorExitHandler = void (*)(void* display, void* data);
using SetIoErrorExitHandler = void (*)(void* display, IoErrorExitHandler, void* data);

// Said nothing: the program closes as usual and says nothing either.
int QuietIoError(void*)
{
    DisplayLossWatch::MarkLost();
    return 0;
}

std::atomic<bool> gWaiting{false};

// Another client may destroy the program's window (as xdotool's windowclose does): the next
// request on it, or on the window manager's frame around it, fails, and the X library's
// default handler ends the process there. Such a failure closes the program as its window's
// close box does instead; other errors go to the handler set before.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
ErrorHandler gOtherErrors = nullptr;

int WindowGone(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
    {
        DisplayLossWatch::MarkLost();
        return 0;
    }
    return gOtherErrors != nullptr ? gOtherErrors(display, error) : 0;
}

// Returning, instead of exiting as the library would, leaves the connection dead; calls on it
// return at once from then on, except a wait for the server's answer, which would spin for
// good: the process ends there instead.
void KeepRunning(void*, void*)
{
    DisplayLossWatch::MarkLost();
    if (!gWaiting)
        return;
    std::fputs("The display went away while the game's window was shown or hidden: the game "
               "ends.\n",
               stderr);
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

void DisplayLossWatch::Watch(SDL_Window* window)
{
    if (window == nullptr)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // Once per connection: a video system started again opens a new one.
    if (gSync != nullptr && gDisplay == info.info.x11.display)
        return;
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return;
    auto setExit =
        reinterpret_cast<SetIoErrorExitHandler>(dlsym(library, "XSetIOErrorExitHandler"));
    auto setIo = reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    auto sync = reinterpret_cast<Sync>(dlsym(library, "XSync"));
    auto setErrors = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    if (setExit != nullptr && setIo != nullptr && sync != nullptr && setErrors != nullptr)
    {
        setIo(QuietIoError);
        setExit(info.info.x11.display, KeepRunning, nullptr);
        // SDL puts its own handler back when its video system closes: set again each time.
        if (const ErrorHandler before = setErrors(WindowGone); before != WindowGone)
            gOtherErrors = before;
        gDisplay = info.info.x11.display;
        gSync = sync;
    }
    dlclose(library); // only drops the count taken here: SDL keeps the library loaded
}

void DisplayLossWatch::Forget()
{
    gDisplay = nullptr;
    gSync = nullptr;
}

bool DisplayLossWatch::Lost()
{
    return gLost;
}

bool DisplayLossWatch::Check()
{
    if (!gLost && gSync != nullptr)
        gSync(gDisplay, 0);
    return gLost;
}

void DisplayLossWatch::MarkLost()
{
    gLost = true;
}

void DisplayLossWatch::SetWaiting(bool waiting)
{
    gWaiting = waiting;
}

} // namespace Vorn::Platform
