#pragma once

namespace Vorn::Platform
{

// SDL shows some message boxes in a child process (its X11 box forks, its Wayland box runs a
// helper program). Between Begin and End on the thread that shows the box, a child that thread
// forks goes with the program: it is killed when the program ends, however it ends, it takes
// the signals that end the program (ShutdownSignals) as their default, and such a signal to
// the program ends it, which closes the box so that the program can end.
class MessageBoxChild
{
public:
    static void Begin();
    static void End();
    // From the shutdown signals' handler (async-signal-safe): ends the box's child, if any.
    static void EndFromSignal();
};

} // namespace Vorn::Platform
