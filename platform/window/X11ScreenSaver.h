#pragma once

#include "platform/window/WindowSystem.h"

struct SDL_Window;

namespace Vorn::Platform
{

// The X server's screensaver: its core timeout, and through the screensaver extension the
// time since the last input and whether it shows. The X libraries are looked up at run
// time (SDL loads them); a window on another desktop, or a missing library, tells nothing.
class X11ScreenSaver
{
public:
    static ScreenSaverSettings Settings(SDL_Window* window);
    static DesktopIdle Idle(SDL_Window* window);
};

} // namespace Vorn::Platform
