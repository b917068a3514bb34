#pragma once

struct SDL_Window;

namespace Vorn::Platform
{

// Shows and hides a window on an X display without SDL's wait for the server's answer: SDL
// waits for the window's map notice without end, and a window manager that is starting
// itself may never map the window nor answer. Here the map is asked for again until the
// window shows, a signal to end stops the wait, and after a bound the program goes on.
class X11WindowMap
{
public:
    // Whether the window lies on an X display (else SDL's own calls serve).
    static bool Applies(SDL_Window* window);
    // Maps the window and waits for it to be viewable, asking again every second, up to
    // waitMs or until a signal asks the program to end. True once it is viewable.
    static bool Show(SDL_Window* window, unsigned waitMs);
    // Withdraws the window, without waiting.
    static void Hide(SDL_Window* window);
};

} // namespace Vorn::Platform
