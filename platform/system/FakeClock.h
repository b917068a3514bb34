#pragma once

#include "platform/system/Clock.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Vorn::Platform
{

// A clock for tests: time stands still until advanced; Sleep advances it and
// is recorded. The counters run at set rates from the same time.
class FakeClock : public Clock
{
public:
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;
    int64_t PerformanceFrequency() override;
    int64_t PerformanceCounter() override;
    uint64_t TimeStampCounter() override;

    // The tick count reads ms from now on (the finer time restarts at it).
    void SetMilliseconds(uint32_t ms);
    void Advance(uint32_t ms);
    void AdvanceNanoseconds(uint64_t ns);
    uint64_t Nanoseconds() const;

    // 0 makes the high-resolution counter absent.
    void SetPerformanceFrequency(int64_t countsPerSecond);
    void SetTimeStampRate(uint64_t ticksPerSecond);
    // Time that each reading of a counter takes, so that busy loops end.
    void SetCounterReadCost(uint64_t ns);

    std::vector<uint32_t> Sleeps() const;
    void ClearSleeps();

private:
    static uint64_t Scale(uint64_t ns, uint64_t perSecond);
    uint64_t ReadAndAdvance();

    mutable std::mutex mutex;
    uint64_t now = 0;
    int64_t frequency = 10'000'000;
    uint64_t timeStampRate = 1'000'000'000;
    uint64_t readCost = 0;
    std::vector<uint32_t> sleeps;
};

} // namespace Vorn::Platform
