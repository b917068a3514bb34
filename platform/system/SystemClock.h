#pragma once

#include "platform/system/Clock.h"

namespace Vorn::Platform
{

// The real clock: steady_clock for ticks and the high-resolution counter
// (nanoseconds), the processor's cycle counter where it has one.
class SystemClock : public Clock
{
public:
    uint32_t Milliseconds() override;
    void Sleep(uint32_t ms) override;
    int64_t PerformanceFrequency() override;
    int64_t PerformanceCounter() override;
    uint64_t TimeStampCounter() override;
};

} // namespace Vorn::Platform
