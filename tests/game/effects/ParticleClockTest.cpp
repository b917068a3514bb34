#include "game/effects/ParticleClock.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

TEST(ParticleClock, AdvancesByTheTicksSinceTheLastGrowthWithOneUpdateForGapsAndStalls)
{
    ParticleClock clock;
    const struct
    {
        uint32_t now;
        double advance;
    } steps[] = {
        {0, 10},           // no time since the start: one update
        {16, 16},          //
        {16, 10},          // the tick count stalled
        {516, 500},        // half a second still counts
        {1017, 10},        // more is a gap
        {0xFFFFFFF0u, 10}, // a gap again ...
        {0xFFFFFFFCu, 12}, // ... and the ticks since
        {7, 11},           // across the wrap
    };
    for (const auto& step : steps)
        EXPECT_EQ(clock.Advance(step.now), step.advance) << step.now;
}

} // namespace
} // namespace Vorn
