#include "framework/core/ContrastRatio.h"

#include <gtest/gtest.h>

namespace
{

TEST(ContrastRatioTest, FollowsTheWcagFormulaInEitherOrder)
{
    struct Case
    {
        uint32_t a, b;
        double ratio;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 21.0},
        {0x123456, 0x123456, 1.0},
        {0x777777, 0xFFFFFF, 4.48},     // the grey that just fails on white
        {0xFF000000, 0x00FFFFFF, 21.0}, // the alpha byte is ignored
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(Vorn::ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
        EXPECT_NEAR(Vorn::ContrastRatio(c.b, c.a), c.ratio, 0.01);
    }
}

} // namespace
