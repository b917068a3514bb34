#pragma once

#include <csignal>

namespace Vorn::Platform
{

// SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT ask the program to end as the end
// of a session does, saving what it keeps: the handlers only set a flag that the message pump
// turns into a message, and raise ShutdownRequest, which work on other threads looks at.
class ShutdownSignals
{
public:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

    static void Install();
    static bool Pending();
    static void Clear();
    // Sets the flag as a signal would (tests).
    static void Raise();
};

} // namespace Vorn::Platform
