/*
 * Checks the small value types for rectangles, colors and ratios, mostly at their edges:
 * rectangles that only touch, packed colors with a zero top byte, and ratios with a zero side.
 */
#include "framework/core/Color.h"
#include "framework/core/Ratio.h"
#include "framework/core/Rect.h"

#include <gtest/gtest.h>

using Vorn::Color;
using Vorn::Ratio;
using Vorn::Rect;

TEST(RectTest, IntersectionKeepsTouchingEdgesAndDropsDisjoint)
{
    const Rect a(0, 0, 10, 10);
    // Sharing the edge at x = 10 still gives a position and a height, with width 0; a gap of one
    // gives the all-zero rectangle.
    EXPECT_EQ(a.Intersection(Rect(10, 0, 5, 5)), Rect(10, 0, 0, 5));
    EXPECT_EQ(a.Intersection(Rect(11, 0, 5, 5)), Rect(0, 0, 0, 0));
    EXPECT_EQ(a.Intersection(a), a);
    EXPECT_EQ(a.Intersection(Rect(2, 3, 4, 5)), Rect(2, 3, 4, 5));
    EXPECT_EQ(a.Intersection(Rect(-5, 5, 10, 20)), Rect(0, 5, 5, 5));
}

TEST(RectTest, ContainsIncludesLeftTopButNotRightBottom)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(9, 9));
    EXPECT_FALSE(r.Contains(10, 5));
    EXPECT_FALSE(r.Contains(5, 10));
    EXPECT_FALSE(r.Contains(-1, 5));
    EXPECT_FALSE(Rect(3, 3, 0, 0).Contains(3, 3));
}

TEST(ColorTest, PackedValuesWithZeroTopByteAreOpaque)
{
    EXPECT_EQ(Color(0x00000000u), Color(0, 0, 0, 255));
    EXPECT_EQ(Color(0x80102030u), Color(16, 32, 48, 128));
    EXPECT_EQ(Color(0xFF000000u), Color(0, 0, 0, 255));
    // A zero top byte is read as alpha 255, so full transparency cannot be given in packed form.
    EXPECT_EQ(Color(0x00FF0000u), Color(0xFFFF0000u));
    EXPECT_EQ(Color(16, 32, 48, 128).ToInt(), 0x80102030u);
    EXPECT_EQ(Color::White.ToInt(), 0xFFFFFFFFu);
    EXPECT_EQ(Color::Black, Color());
    EXPECT_NE(Color(255, 255, 255, 254), Color::White);

    Color c;
    c.CopyOpaque(Color(1, 2, 3, 0));
    EXPECT_EQ(c, Color(1, 2, 3, 255));
}

TEST(RatioTest, ReducesByGreatestCommonDivisor)
{
    struct Case
    {
        // 1024 and 768 are both divided by 256, which gives 4:3. If one side is 0, the divisor is
        // the other side, so 7:0 becomes 1:0.
        int n, d, wantN, wantD;
    } cases[] = {
        {4, 3, 4, 3},        {1024, 768, 4, 3}, {1280, 1024, 5, 4},
        {1920, 1080, 16, 9}, {0, 5, 0, 1},      {7, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        Ratio r;
        r.Set(c.n, c.d);
        EXPECT_EQ(r, (Ratio{c.wantN, c.wantD})) << c.n << ":" << c.d;
    }
    Ratio unchanged;
    // With both sides 0 there is no divisor, and the ratio keeps its default value.
    unchanged.Set(0, 0);
    EXPECT_EQ(unchanged, Ratio());
}
