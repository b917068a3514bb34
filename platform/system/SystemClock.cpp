/*
 * Answers the clock interface from steady_clock, which does not go backwards, so setting the
 * system's date does not disturb measured times.
 */
#include "platform/system/SystemClock.h"

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define VORN_HAS_RDTSC 1
#endif

namespace Vorn::Platform
{

namespace
{

int64_t SteadyNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The count returns to 0 after 2^32 ms, about 49.7 days; the unsigned difference of two readings
// stays right across one wrap.
uint32_t SystemClock::Milliseconds()
{
    using namespace std::chrono;
    // Truncating to 32 bits is the wrap of the tick count.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::Sleep(uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t SystemClock::PerformanceFrequency()
{
    // Has to match the unit of PerformanceCounter: a difference of 2,000,000 counts is then 2 ms.
    return 1'000'000'000;
}

int64_t SystemClock::PerformanceCounter()
{
    return SteadyNanoseconds();
}

uint64_t SystemClock::TimeStampCounter()
{
#ifdef VORN_HAS_RDTSC
    // Counts cycles, whereas the fallback below counts nanoseconds, so callers cannot assume a
    // fixed rate.
    return __rdtsc();
#else
    return uint64_t(SteadyNanoseconds());
#endif
}

} // namespace Vorn::Platform
