/*
 * Checks tick arithmetic across the 32-bit wrap, the swapping of the process-wide clock, and the
 * counters of the fake and the real clock. The fake's time moves by exact amounts, so its results
 * are compared for equality, while the system clock is held to lower bounds.
 */
#include "platform/system/Clock.h"
#include "platform/system/FakeClock.h"
#include "platform/system/SystemClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vorn::Platform;
using ::testing::ElementsAre;

TEST(ClockTest, DifferencesSurviveTheWrap)
{
    // From 0xFFFFFFF0 it is 16 ticks to the wrap and 16 more to 0x10, so 0x20 in all.
    struct Case
    {
        uint32_t earlier, later, elapsed;
    } cases[] = {
        {100, 250, 150},
        {0xFFFFFFF0u, 0x10u, 0x20u},
        {0xFFFFFFFFu, 0u, 1u},
        {7, 7, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ElapsedMs(c.earlier, c.later), c.elapsed);
        EXPECT_EQ(TickDifference(c.later, c.earlier), int32_t(c.elapsed));
        EXPECT_EQ(TickDifference(c.earlier, c.later), -int32_t(c.elapsed));
    }
}

TEST(ClockTest, InstalledClockAnswersUntilRemoved)
{
    FakeClock fake;
    fake.SetMilliseconds(0xFFFFFFF0u);
    SetClock(&fake);
    EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
    // The two sleeps add 32 ms to the fake's time, which carries 0xFFFFFFF0 over the wrap to 0x10.
    Sleep(20);
    Sleep(12);
    EXPECT_EQ(TickCount(), 0x10u); // wrapped
    EXPECT_THAT(fake.Sleeps(), ElementsAre(20u, 12u));
    // The installed clock is a pointer to a local, so it has to go before the fake leaves scope.
    SetClock(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&CurrentClock()), nullptr);
}

TEST(ClockTest, FakeCountersRunAtTheirRates)
{
    FakeClock fake;
    fake.SetPerformanceFrequency(10'000'000);
    fake.SetTimeStampRate(3'000'000'000u);
    fake.Advance(2500);
    EXPECT_EQ(fake.Milliseconds(), 2500u);
    // 2.5 s at 10,000,000 counts a second.
    EXPECT_EQ(fake.PerformanceCounter(), 25'000'000);
    EXPECT_EQ(fake.TimeStampCounter(), 7'500'000'000u);

    fake.SetCounterReadCost(1000);
    const int64_t first = fake.PerformanceCounter();
    // A read costs 1000 ns, which is 10 counts at 10 MHz; the two reads together account for the
    // 2000 ns seen below.
    EXPECT_EQ(fake.PerformanceCounter() - first, 10);
    EXPECT_EQ(fake.Nanoseconds(), 2'500'002'000u);

    fake.SetPerformanceFrequency(0);
    EXPECT_EQ(fake.PerformanceFrequency(), 0);
    EXPECT_EQ(fake.PerformanceCounter(), 0);
}

TEST(ClockTest, SystemClockMovesForward)
{
    SystemClock clock;
    EXPECT_GT(clock.PerformanceFrequency(), 0);
    const uint32_t ticks = clock.Milliseconds();
    const int64_t counter = clock.PerformanceCounter();
    clock.Sleep(2);
    EXPECT_GE(ElapsedMs(ticks, clock.Milliseconds()), 2u);
    EXPECT_GE(clock.PerformanceCounter() - counter, clock.PerformanceFrequency() * 2 / 1000);
    EXPECT_NE(clock.TimeStampCounter(), 0u);
}
