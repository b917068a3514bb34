#include "framework/core/Truncate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{

// Coordinates worked out in doubles: toward zero, held to the range, NaN as 0 (a blit or a
// line given a NaN position draws at the origin instead of converting it undefined).
TEST(TruncateTest, HoldsToTheRangeAndTakesNaNAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double value;
        int32_t to32;
        int64_t to64;
    } cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {nan, 0, 0},
        {inf, INT32_MAX, 9000000000000000},
        {-inf, INT32_MIN, -9000000000000000},
        {3.0e9, INT32_MAX, 3000000000},
        {-3.0e9, INT32_MIN, -3000000000},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Vorn::TruncateToInt32(c.value), c.to32) << c.value;
        EXPECT_EQ(Vorn::TruncateToInt64(c.value), c.to64) << c.value;
    }
}

} // namespace
