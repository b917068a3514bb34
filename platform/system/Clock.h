#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// The time sources of the program: a millisecond tick count that wraps at
// 2^32, sleeping, a high-resolution counter and a processor cycle counter.
// Tests install a fake with SetClock.
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; wraps. Compare with ElapsedMs.
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Counts per second of PerformanceCounter; 0 when there is no such counter.
    virtual int64_t PerformanceFrequency() = 0;
    virtual int64_t PerformanceCounter() = 0;
    // A fast counter of processor cycles (or a stand-in of fixed rate).
    virtual uint64_t TimeStampCounter() = 0;
};

// The clock in use: the installed one, else the system clock.
Clock& CurrentClock();
// Installs a clock (not owned); null goes back to the system clock.
void SetClock(Clock* clock);

inline uint32_t TickCount()
{
    return CurrentClock().Milliseconds();
}

inline void Sleep(uint32_t ms)
{
    CurrentClock().Sleep(ms);
}

// Milliseconds from since to now, correct across the wrap of the tick count.
constexpr uint32_t ElapsedMs(uint32_t since, uint32_t now)
{
    return now - since;
}

// a - b as a signed distance: negative when a lies before b (within 2^31 ms).
constexpr int32_t TickDifference(uint32_t a, uint32_t b)
{
    return int32_t(a - b);
}

} // namespace Vorn::Platform
