/*
 * Times one interval at a time in process-wide state: starting records the counter, and measuring
 * stores the milliseconds since then, which stay readable after stopping.
 */
#include "framework/core/Stopwatch.h"

#include "platform/system/Clock.h"

#include <cstdint>

namespace Vorn
{

namespace
{

struct StopwatchState
{
    int64_t startCount = 0;
    double duration = 0.0;
    bool running = false;
};

StopwatchState gStopwatch;

} // namespace

void Stopwatch::Clear()
{
    gStopwatch = StopwatchState();
}

void Stopwatch::Start()
{
    // Starting again while running moves the start count, so the earlier interval is dropped.
    gStopwatch.running = true;
    gStopwatch.startCount = Platform::CurrentClock().PerformanceCounter();
}

void Stopwatch::Measure()
{
    Platform::Clock& clock = Platform::CurrentClock();
    const int64_t frequency = clock.PerformanceFrequency();
    // Counter steps become milliseconds below: 5000 at 10,000,000 per second make 0.5.
    const int64_t elapsed = clock.PerformanceCounter() - gStopwatch.startCount;
    // Without a counter there is nothing to measure.
    gStopwatch.duration = frequency > 0 ? double(elapsed * 1000) / double(frequency) : 0.0;
}

void Stopwatch::Stop()
{
    if (!gStopwatch.running)
        return;
    Measure();
    gStopwatch.running = false;
}

double Stopwatch::GetDurationMs()
{
    if (gStopwatch.running)
        Measure();
    return gStopwatch.duration;
}

} // namespace Vorn
