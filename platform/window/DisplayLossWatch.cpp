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
    if (setExit != nullptr && setIo != nullptr && sync != nullptr)
    {
        setIo(QuietIoError);
        setExit(info.info.x11.display, KeepRunning, nullptr);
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
