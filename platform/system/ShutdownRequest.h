#pragma once

#include <atomic>
#include <cstdint>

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
    // Milliseconds of the monotonic clock since it was raised (real time, whatever clock the
    // program's tests set); -1 when it is not.
    static int64_t MsSinceRaised();
    // The flag itself, for a loop that takes a stop flag.
    static const std::atomic<bool>& Flag();
    // Forgets the request (tests).
    static void Clear();
};

} // namespace Vorn::Platform
