#include "framework/core/CpuSpeed.h"
#include "framework/core/Profiler.h"
#include "framework/core/Stopwatch.h"
#include "platform/system/FakeClock.h"

#include <gtest/gtest.h>

using Vorn::Profiler;
using Vorn::Stopwatch;
using Vorn::Platform::FakeClock;

namespace
{

constexpr int64_t kTicksPerSecond = 1'000'000'000; // one tick per nanosecond

// Every timing test runs on a fake clock whose counters run at fixed rates.
// The process-wide CPU speed is measured on it once, with counter reads that
// take a microsecond so the calibration loop ends exactly on time.
class TimingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.SetPerformanceFrequency(10'000'000);
        clock.SetTimeStampRate(kTicksPerSecond);
        clock.SetCounterReadCost(1000);
        Vorn::Platform::SetClock(&clock);
        Vorn::GetCpuSpeed();
        clock.SetCounterReadCost(0);
    }
    void TearDown() override { Vorn::Platform::SetClock(nullptr); }

    FakeClock clock;
};

} // namespace

TEST_F(TimingTest, StopwatchMeasuresWhileRunningAndKeepsTheStoppedDuration)
{
    Stopwatch::Clear();
    EXPECT_EQ(Stopwatch::GetDurationMs(), 0.0);
    Stopwatch::Stop();
    EXPECT_EQ(Stopwatch::GetDurationMs(), 0.0);

    Stopwatch::Start();
    clock.AdvanceNanoseconds(25'500'000);
    EXPECT_EQ(Stopwatch::GetDurationMs(), 25.5);
    clock.Advance(5);
    Stopwatch::Stop();
    clock.Advance(100);
    EXPECT_EQ(Stopwatch::GetDurationMs(), 30.5);
    Stopwatch::Stop();
    EXPECT_EQ(Stopwatch::GetDurationMs(), 30.5);
}

TEST_F(TimingTest, CpuSpeedIsCalibratedAgainstTheCounter)
{
    clock.SetCounterReadCost(1000);
    EXPECT_EQ(Vorn::MeasureCpuSpeed(), kTicksPerSecond);
    clock.SetTimeStampRate(2'400'000'000u);
    EXPECT_EQ(Vorn::MeasureCpuSpeed(), 2'400'000'000);
    EXPECT_EQ(Vorn::GetCpuSpeed(), kTicksPerSecond) << "measured once per process";

    clock.SetPerformanceFrequency(0);
    EXPECT_EQ(Vorn::MeasureCpuSpeed(), 0);
}

TEST_F(TimingTest, FailedCpuSpeedMeasurementIsCachedAsOne)
{
    clock.SetPerformanceFrequency(0);
    int64_t cache = 0;
    EXPECT_EQ(Vorn::GetCpuSpeed(cache), 1);
    clock.SetPerformanceFrequency(10'000'000);
    clock.SetCounterReadCost(1000);
    EXPECT_EQ(Vorn::GetCpuSpeed(cache), 1);
    EXPECT_EQ(cache, 1);
}

TEST_F(TimingTest, ReportWithoutSections)
{
    Profiler::Start();
    EXPECT_TRUE(Profiler::IsActive());
    clock.AdvanceNanoseconds(12'345'000);
    Profiler::Stop();
    EXPECT_FALSE(Profiler::IsActive());
    EXPECT_EQ(Profiler::GetReport(), "Total Time: 12.35\n");
}

TEST_F(TimingTest, ReportMergesNamesByCaseAndCountsOnlyOutermostTime)
{
    Profiler::Begin("ignored"); // not profiling yet
    Profiler::Start();
    clock.Advance(1);
    Profiler::Begin("Draw");
    clock.Advance(2);
    Profiler::End("Draw"); // 2 ms
    Profiler::Begin("draw");
    clock.Advance(1);
    Profiler::Begin("DRAW"); // nested: a call, but no time of its own
    clock.Advance(1);
    Profiler::End("draw");
    clock.Advance(2);
    Profiler::End("Draw");    // outermost closes after 4 ms
    Profiler::Begin("alpha"); // never ends: counted, no time
    Profiler::End("missing"); // no such section
    Profiler::Begin("Beta_2");
    clock.Advance(1);
    Profiler::End("beta_2");
    clock.Advance(2);
    Profiler::Stop();
    Profiler::End("late"); // not profiling any more

    EXPECT_EQ(Profiler::GetReport(),
              "Total Time: 10.00\n"
              "alpha (1 calls, %0.00 time): 0.00 (0.00 avg, 0.00 longest)\n"
              "Beta_2 (1 calls, %10.00 time): 1.00 (1.00 avg, 1.00 longest)\n"
              "Draw (3 calls, %60.00 time): 6.00 (2.00 avg, 4.00 longest)\n");

    // A new start forgets the sections.
    Profiler::Start();
    clock.Advance(4);
    Profiler::Stop();
    EXPECT_EQ(Profiler::GetReport(), "Total Time: 4.00\n");
}
