#pragma once

struct SDL_Window;

namespace Vorn::Platform
{

// Notices when the X server drops the program's connection (its window killed from outside,
// as xkill does) or another client destroys one of its windows, and keeps the X library from
// ending the process there, so that the program can close as it does when its window is
// closed. Without X, or with an X library too old to
// be kept from exiting, it does nothing.
class DisplayLossWatch
{
public:
    // Watches the connection of the window's display; once is enough for all its windows.
    static void Watch(SDL_Window* window);
    // Stops watching before the video system closes the connection, so that nothing is
    // asked of it afterwards.
    static void Forget();
    // True once the connection is lost.
    static bool Lost();
    // Asks the X server for a reply, so that a connection killed since is noticed here and
    // not first inside the drawing library, which crashes on it. Lost() after the check.
    static bool Check();
    // What the X library's handlers call when the connection goes; tests stand in for a
    // connection killed from outside with it. There is no way back.
    static void MarkLost();
    // Set around SDL calls that wait for the server's answer in a loop a dead connection
    // never ends (showing and hiding a window): a loss there ends the process at once.
    static void SetWaiting(bool waiting);
};

} // namespace Vorn::Platform
