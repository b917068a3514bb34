/*
 * Measures the time-stamp counter's rate against the performance counter by a short busy wait, and
 * caches the result.
 */
#include "framework/core/CpuSpeed.h"

#include "platform/system/Clock.h"

namespace Vorn
{

int64_t MeasureCpuSpeed()
{
    Platform::Clock& clock = Platform::CurrentClock();
    const int64_t frequency = clock.PerformanceFrequency();
    if (frequency <= 0)
        return 0;
    const int64_t target = clock.PerformanceCounter() + frequency / 100;
    const uint64_t t0 = clock.TimeStampCounter();
    while (clock.PerformanceCounter() < target)
    {
    }
    const uint64_t t1 = clock.TimeStampCounter();
    // The wait lasts 1/100 second, so 30,000,000 ticks counted mean 3,000,000,000 per second.
    return int64_t(t1 - t0) * 100;
}

int64_t GetCpuSpeed(int64_t& cache)
{
    if (cache > 0)
        return cache;
    cache = MeasureCpuSpeed();
    // With 1 stored, later calls do not measure again.
    if (cache <= 0)
        cache = 1;
    return cache;
}

int64_t GetCpuSpeed()
{
    static int64_t cache = 0;
    return GetCpuSpeed(cache);
}

} // namespace Vorn
