#pragma once

#include <atomic>

namespace Vorn::Platform
{

// Set once the program has been asked to end (SIGTERM, SIGINT) and kept set: long work on any
// thread, such as reading a data file, looks at it and stops. Raising it is safe in a signal
// handler.
class ShutdownRequest
{
public:
    static void Raise();
    static bool Raised();
    // The flag itself, for a loop that takes a stop flag.
    static const std::atomic<bool>& Flag();
    // Forgets the request (tests).
    static void Clear();
};

} // namespace Vorn::Platform
