/*
 * Runs 400 rounds of random blits, fills, lines and spans on a small image to show that clipping
 * holds for every argument mix. Each round picks source, tint, blend mode and alpha flags from the
 * round number, and the geometry from a seeded generator. What gets drawn is not compared.
 */
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/graphics/TestImages.h"

#include <gtest/gtest.h>

#include <random>

namespace Vorn
{
namespace
{

// Rectangles and positions that reach past either image: every operation keeps to the
// pixels it has (the sanitizer build catches any stray access).
TEST(MemoryImageBounds, OperationsStayInsideTheImages)
{
    // The fixed seed makes a failing round come up again in the same build. The order in which
    // call arguments draw their numbers is up to the compiler, so nothing may depend on particular
    // values.
    std::mt19937 random(12345);
    auto value = [&](int low, int high)
    { return std::uniform_int_distribution<int>(low, high)(random); };
    auto rect = [&]()
    { return Rect(value(-12, 12), value(-12, 12), value(-4, 24), value(-4, 24)); };
    auto source = MakeImage(7, 5, std::vector<uint32_t>(35, 0x80FF8040));
    auto palette = MakeImage(7, 5, std::vector<uint32_t>(35, 0xFF123456));
    ASSERT_TRUE(palette->ConvertToPalette());
    auto dest = MakeFilled(9, 6, 0x40000000);
    const Color colors[] = {Color::White, Color(10, 20, 30, 128)};
    for (int round = 0; round < 400; ++round)
    {
        // Odd rounds use the half-transparent source with the tinted colour, even rounds the
        // palette image with white.
        MemoryImage* from = round % 2 ? source.get() : palette.get();
        const Color& color = colors[round % 2];
        const BlendMode mode = BlendMode(round % 3);
        const int x = value(-12, 12);
        const int y = value(-12, 12);
        dest->ForceAlphaFlags(round % 4 == 0, round % 4 == 0);
        dest->BlitAt(from, x, y, rect(), color, mode);
        dest->BlitMirrored(from, x, y, rect(), color, mode);
        dest->BlitStretched(from, rect(), rect(), rect(), color, mode, round % 2 == 0);
        dest->BlitStretchedMirrored(from, rect(), rect(), rect(), Color::White, mode, false);
        dest->BlitRotated(from, float(x) + 0.3f, float(y) - 0.6f, rect(), rect(), color, mode,
                          value(0, 62) / 10.0, 2.5f, 1.5f);
        dest->FillRectangle(rect(), color, mode);
        dest->ClearRectangle(rect());
        dest->DrawLineSegment(value(-5, 15), value(-5, 15), value(-5, 15) + 0.5, value(-5, 15),
                              color, mode);
        dest->DrawLineSmooth(value(-5, 15), value(-5, 15), value(-5, 15) + 0.5, value(-5, 15),
                             color, BlendMode::Normal);
        const Span spans[] = {{value(-3, 8), value(-3, 8), value(0, 12)}};
        // The coverage origin is the span's own start and a span is at most 12 wide, so reads that
        // follow the span stay in the first row of 16.
        const uint8_t coverage[16 * 16] = {};
        dest->FillSpansWithCoverage(spans, 1, color, mode, coverage, spans[0].x, spans[0].y, 16, 0);
    }
    // The 9 x 6 pixels end at index 53, and the guard word behind them must survive all the
    // rounds.
    EXPECT_EQ(dest->bits[9 * 6], MemoryImage::kGuardWord);
}

} // namespace
} // namespace Vorn
