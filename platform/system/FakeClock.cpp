/*
 * Derives the millisecond tick, the performance counter and the time stamp from one nanosecond
 * count, so they cannot drift apart. That count moves by Sleep, by the setting and advancing calls
 * and, once a read cost is set, by reading either counter. One mutex guards all state;
 * ReadAndAdvance takes no lock and needs its caller to hold it.
 */
#include "platform/system/FakeClock.h"

namespace Vorn::Platform
{

namespace
{

constexpr uint64_t kNanosecondsPerMs = 1'000'000;
constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

} // namespace

// Whole seconds are scaled apart from the rest, because ns * perSecond in one product would
// overflow far sooner: 2,500,000,000 ns at 10,000,000 per second gives 20,000,000 + 5,000,000.
uint64_t FakeClock::Scale(uint64_t ns, uint64_t perSecond)
{
    const uint64_t seconds = ns / kNanosecondsPerSecond;
    const uint64_t rest = ns % kNanosecondsPerSecond;
    return seconds * perSecond + rest * perSecond / kNanosecondsPerSecond;
}

uint64_t FakeClock::ReadAndAdvance()
{
    const uint64_t read = now;
    now += readCost;
    return read;
}

uint32_t FakeClock::Milliseconds()
{
    std::lock_guard lock(mutex);
    return uint32_t(now / kNanosecondsPerMs);
}

void FakeClock::Sleep(uint32_t ms)
{
    std::lock_guard lock(mutex);
    sleeps.push_back(ms);
    now += ms * kNanosecondsPerMs;
}

int64_t FakeClock::PerformanceFrequency()
{
    std::lock_guard lock(mutex);
    return frequency;
}

int64_t FakeClock::PerformanceCounter()
{
    std::lock_guard lock(mutex);
    // An absent counter reads 0 and costs no time.
    if (frequency <= 0)
        return 0;
    return int64_t(Scale(ReadAndAdvance(), uint64_t(frequency)));
}

uint64_t FakeClock::TimeStampCounter()
{
    std::lock_guard lock(mutex);
    return Scale(ReadAndAdvance(), timeStampRate);
}

void FakeClock::SetMilliseconds(uint32_t ms)
{
    std::lock_guard lock(mutex);
    now = ms * kNanosecondsPerMs;
}

void FakeClock::Advance(uint32_t ms)
{
    // No lock is taken here, since AdvanceNanoseconds takes it and the mutex is not recursive.
    AdvanceNanoseconds(ms * kNanosecondsPerMs);
}

void FakeClock::AdvanceNanoseconds(uint64_t ns)
{
    std::lock_guard lock(mutex);
    now += ns;
}

uint64_t FakeClock::Nanoseconds() const
{
    std::lock_guard lock(mutex);
    return now;
}

void FakeClock::SetPerformanceFrequency(int64_t countsPerSecond)
{
    std::lock_guard lock(mutex);
    frequency = countsPerSecond;
}

void FakeClock::SetTimeStampRate(uint64_t ticksPerSecond)
{
    std::lock_guard lock(mutex);
    timeStampRate = ticksPerSecond;
}

void FakeClock::SetCounterReadCost(uint64_t ns)
{
    std::lock_guard lock(mutex);
    readCost = ns;
}

std::vector<uint32_t> FakeClock::Sleeps() const
{
    std::lock_guard lock(mutex);
    return sleeps;
}

void FakeClock::ClearSleeps()
{
    std::lock_guard lock(mutex);
    sleeps.clear();
}

} // namespace Vorn::Platform
