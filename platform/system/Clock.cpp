/*
 * Keeps one process-wide clock pointer, falling back to a system clock built on first use.
 */
#include "platform/system/Clock.h"

#include "platform/system/SystemClock.h"

#include <atomic>

namespace Vorn::Platform
{

namespace
{

std::atomic<Clock*> gInstalled{nullptr};

} // namespace

Clock& CurrentClock()
{
    static SystemClock system;
    Clock* installed = gInstalled.load(std::memory_order_acquire);
    return installed ? *installed : system;
}

void SetClock(Clock* clock)
{
    // Pairs with the acquire load, so readers see a fully built clock.
    gInstalled.store(clock, std::memory_order_release);
}

} // namespace Vorn::Platform
