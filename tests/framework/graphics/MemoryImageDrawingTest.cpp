/*
 * Pins down the exact pixels that MemoryImage's fills, lines, coverage spans and blits produce,
 * rounding included. Most tests build a small image, draw once and compare raw ARGB words,
 * addressed as row x width + column. The alpha flags set through ForceAlphaFlags before a blit
 * select between a path for opaque destinations and the general over rule, and the two round
 * differently. Expected values therefore belong to one path and can't be carried over to another.
 * SaturationTable, the clamp for channel sums, is checked near the end.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SaturationTable.h"
#include "tests/framework/graphics/TestImages.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorn
{
namespace
{

TEST(MemoryImageDrawing, FillRectangle)
{
    struct Case
    {
        uint32_t dest;
        Color color;
        uint32_t expected;
    };
    // In the third case the alpha is 64 + 128 - 64 x 128 / 255 = 159 and the colour's weight 255 x
    // 64 / 159 = 102. Red is then (16 x 154 + 255 x 102) / 256 = 111, or 0x6F. An opaque colour is
    // stored exactly, while half alpha over a transparent pixel turns 255 into 254.
    const Case cases[] = {
        {0x00000000, Color(255, 0, 0, 255), 0xFFFF0000},
        {0x00000000, Color(255, 255, 255, 128), 0x80FEFEFE},
        // Over rule with the exact mix: every channel rounds the same way.
        {0x80102030, Color(255, 128, 1, 64), 0x9F6F461D},
        {0x12345678, Color(9, 9, 9, 0), 0x12345678},
    };
    for (const Case& c : cases)
    {
        auto image = MakeFilled(3, 3, 0xFF000000);
        image->bits[4] = c.dest;
        const int32_t before = image->changeCount;
        // The mode is Additive, yet the expected values follow the over rule: a fill blends the
        // same way whatever mode it gets.
        image->FillRectangle(Rect(1, 1, 1, 1), c.color, BlendMode::Additive);
        EXPECT_EQ(image->bits[4], c.expected);
        EXPECT_EQ(image->bits[3], 0xFF000000u);
        EXPECT_EQ(image->bits[5], 0xFF000000u);
        // One call counts as one change, even when a colour with alpha 0 leaves the pixels as they
        // were.
        EXPECT_EQ(image->changeCount, before + 1);
    }
}

TEST(MemoryImageDrawing, ClearRectangle)
{
    auto image = MakeFilled(3, 1, 0xFFFFFFFF);
    image->ClearRectangle(Rect(1, 0, 2, 1));
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0xFFFFFFFF, 0, 0}));
}

// Gives the indices of nonzero pixels in ascending order, so it suits only images that start as
// all zeros. The direction a line was drawn in doesn't show in the result.
std::vector<int> Lit(MemoryImage& image)
{
    std::vector<int> lit;
    const auto pixels = PixelsOf(image);
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != 0)
            lit.push_back(int(i));
    return lit;
}

TEST(MemoryImageDrawing, StraightLinesAreFills)
{
    struct Case
    {
        double x1, y1, x2, y2;
        std::vector<int> lit; // indices in an 8 x 4 image
    };
    // Both end points are drawn, and fractions are cut off: 2.7 to 5.2 covers columns 2 to 5. On
    // row 2 of an 8 wide image that is 18 to 21.
    const Case cases[] = {
        {2, 2, 5, 2, {18, 19, 20, 21}},
        {2.7, 2, 5.2, 2, {18, 19, 20, 21}},
        {5, 2, 2, 2, {18, 19, 20, 21}},
        {1, 0, 1, 3, {1, 9, 17, 25}},
        {3, 1, 3, 1, {11}},
    };
    for (const Case& c : cases)
    {
        // Any mode: the fill blends normally.
        auto image = MakeFilled(8, 4, 0);
        image->DrawLineSegment(c.x1, c.y1, c.x2, c.y2, Color(255, 0, 0), BlendMode(2));
        EXPECT_EQ(Lit(*image), c.lit);
        // Full 0xFF red shows that the line went through the fill; the stepped line would leave
        // 0xFE.
        EXPECT_EQ(image->bits[size_t(c.lit[0])], 0xFFFF0000u);
    }
}

TEST(MemoryImageDrawing, SteppedLinePixels)
{
    struct Case
    {
        double x1, y1, x2, y2;
        std::vector<int> lit; // indices in an 8 x 8 image
    };
    // A line sets one pixel per step along its longer axis and rounds the other coordinate. From
    // (0, 0) to (6, 2), column 2 lies at 0.67 and goes to row 1, index 10. An exact half stays on
    // the starting side: from (1, 0) to (2, 4), row 2 is still in column 1, index 17.
    const Case cases[] = {
        {0, 0, 3, 3, {0, 9, 18, 27}},
        {3, 3, 0, 0, {0, 9, 18, 27}},
        {0, 0, 6, 2, {0, 1, 10, 11, 12, 21, 22}},
        {0, 3, 3, 0, {3, 10, 17, 24}},
        {1, 0, 2, 4, {1, 9, 17, 26, 34}},
    };
    for (const Case& c : cases)
    {
        auto image = MakeFilled(8, 8, 0);
        image->DrawLineSegment(c.x1, c.y1, c.x2, c.y2, Color(255, 0, 0), BlendMode::Normal);
        EXPECT_EQ(Lit(*image), c.lit) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(MemoryImageDrawing, SteppedLineValues)
{
    struct Case
    {
        uint32_t dest;
        Color color;
        BlendMode mode;
        uint32_t expected;
    };
    // The normal mix weighs the colour by alpha / 256 and the old pixel by the rest, so opaque red
    // gives 255 x 255 / 256 = 254. In the additive case white at alpha 128 adds 128 to each
    // channel: 200 + 128 is clamped to 255 and 10 + 128 = 0x8A. Both modes leave the result's
    // alpha at 0xFF.
    const Case cases[] = {
        {0x00000000, Color(255, 0, 0, 255), BlendMode::Normal, 0xFFFE0000},
        {0x00FF0000, Color(0, 0, 255, 128), BlendMode::Normal, 0xFF7F007F},
        {0x00C80A00, Color(255, 255, 255, 128), BlendMode::Additive, 0xFFFF8A80},
    };
    for (const Case& c : cases)
    {
        auto image = MakeFilled(2, 2, c.dest);
        image->DrawLineSegment(0, 0, 1, 1, c.color, c.mode);
        EXPECT_EQ(image->bits[0], c.expected);
        EXPECT_EQ(image->bits[3], c.expected);
        EXPECT_EQ(image->bits[1], c.dest);
    }
}

TEST(MemoryImageDrawing, OtherModesOnlyMark)
{
    auto image = MakeFilled(4, 4, 0);
    const int32_t before = image->changeCount;
    image->DrawLineSegment(0, 0, 3, 3, Color(255, 0, 0), BlendMode(2));
    image->DrawLineSmooth(0, 0, 3, 1, Color(255, 0, 0), BlendMode::Additive);
    EXPECT_TRUE(Lit(*image).empty());
    // A call that draws nothing still counts as a change, one for each line.
    EXPECT_EQ(image->changeCount, before + 2);
}

TEST(MemoryImageDrawing, SmoothLineSplitsCoverage)
{
    auto image = MakeFilled(8, 4, 0);
    image->DrawLineSmooth(0, 0, 4, 2, Color(255, 255, 255), BlendMode::Normal);
    const auto p = PixelsOf(*image);
    // Full coverage over a transparent pixel: white comes out as 254.
    EXPECT_EQ(p[0], 0xFFFEFEFEu);
    // Column 1 lies half way between rows 0 and 1.
    EXPECT_EQ(p[1] >> 24, 127u);
    // The two alphas in a column add up to full coverage, 127 + 128 = 255.
    EXPECT_EQ(p[8 + 1] >> 24, 128u);
    // Column 2 crosses into row 1 exactly; the pixel below gets nothing.
    EXPECT_EQ(p[8 + 2], 0xFFFEFEFEu);
    EXPECT_EQ(p[16 + 2], 0u);
    // The end pixel takes the coverage left by the last step.
    EXPECT_EQ(p[8 + 3] >> 24, 127u);
    EXPECT_EQ(p[16 + 4] >> 24, 127u);
}

TEST(MemoryImageDrawing, CoverageSpans)
{
    auto image = MakeFilled(4, 2, 0xFF000000);
    // The span starts at (1, 1) and the coverage origin is (1, 0) with 4 bytes a row, so reading
    // begins at index 4 and takes 255, 0, 255. The nines lie outside the span and would leave a
    // faint mark if read.
    const uint8_t coverage[] = {9, 9, 9, 9, 255, 0, 255, 9};
    const Span spans[] = {{1, 1, 3}};
    image->FillSpansWithCoverage(spans, 1, Color(255, 255, 255, 255), BlendMode::Normal, coverage,
                                 1, 0, 4, 0);
    EXPECT_EQ(PixelsOf(*image),
              (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                                     0xFFFEFEFE, 0xFF000000, 0xFFFEFEFE}));
}

struct BlitCase
{
    const char* name;
    uint32_t source;
    uint32_t dest;
    // True clears both alpha flags of the destination, which selects the path for opaque
    // destinations.
    bool opaqueDestFlags;
    Color color;
    BlendMode mode;
    uint32_t expected;
};

// Draws each case into the corner pixel of a 2 x 2 destination. The palette pass expects the same
// values, so looking up colours must not change the result.
void RunBlitCases(const std::vector<BlitCase>& cases, bool palette)
{
    for (const BlitCase& c : cases)
    {
        // The pixel under test sits at (1, 0) of a 3 x 1 source beside opaque pixels.
        auto source = MakeImage(3, 1, {0xFF000000, c.source, 0xFF000000});
        if (palette)
        {
            // A fatal assertion leaves only this helper; the calling test goes on.
            ASSERT_TRUE(source->ConvertToPalette());
        }
        auto dest = MakeFilled(2, 2, c.dest);
        dest->ForceAlphaFlags(!c.opaqueDestFlags, !c.opaqueDestFlags);
        dest->BlitAt(source.get(), 1, 1, Rect(1, 0, 1, 1), c.color, c.mode);
        EXPECT_EQ(dest->bits[3], c.expected) << c.name << (palette ? " (palette)" : "");
        EXPECT_EQ(dest->bits[0], c.dest) << c.name;
        // The mark is set on the source even where the case changes no pixel.
        EXPECT_TRUE(source->drawnAsSource);
    }
}

TEST(MemoryImageDrawing, BlitAtPixels)
{
    const Color white = Color::White;
    // In the opaque-run mix alpha 64 gives red 255 x 64 / 256 + 16 x 192 / 256 = 75, or 0x4B. The
    // over mix has the same inputs as the third FillRectangle case but ends in blue 0x1C, not
    // 0x1D, because blits round differently. Additive clamps each channel and keeps the
    // destination's alpha: 0xF0 + 0x10 becomes 0xFF. Alpha 1 tinted by 128 falls to 0 and draws
    // nothing.
    const std::vector<BlitCase> cases = {
        {"opaque copy", 0xFF123456, 0xFF000000, true, white, BlendMode::Normal, 0xFF123456},
        {"transparent skip", 0x00123456, 0xFF654321, true, white, BlendMode::Normal, 0xFF654321},
        {"opaque-run mix", 0x40FF8001, 0xFF102030, true, white, BlendMode::Normal, 0xFF4B3824},
        {"over, opaque source", 0xFFFFFFFF, 0xFF000000, false, white, BlendMode::Normal,
         0xFFFEFEFE},
        {"over, blit mix", 0x40FF8001, 0x80102030, false, white, BlendMode::Normal, 0x9F6F461C},
        {"over, alpha 0", 0x00FFFFFF, 0x80102030, false, white, BlendMode::Normal, 0x80102030},
        {"tint", 0xFFC96432, 0xFF000000, true, Color(128, 64, 255, 255), BlendMode::Normal,
         0xFF641831},
        {"grey tint", 0xFFC96432, 0xFF000000, true, Color(128, 128, 128, 255), BlendMode::Normal,
         0xFF633118},
        {"tint alpha to 0", 0x01FFFFFF, 0xFF000000, true, Color(255, 255, 255, 128),
         BlendMode::Normal, 0xFF000000},
        {"additive", 0xFFF08010, 0x40102030, false, white, BlendMode::Additive, 0x40FFA040},
        {"additive of transparent", 0x00FF0000, 0xFF000000, true, white, BlendMode::Additive,
         0xFFFF0000},
        {"tinted additive", 0xFFF08010, 0x40102030, false, Color(255, 128, 0, 128),
         BlendMode::Additive, 0x40884030},
        {"other mode", 0xFFFFFFFF, 0xFF000000, true, white, BlendMode(3), 0xFF000000},
    };
    RunBlitCases(cases, false);
    RunBlitCases(cases, true);
}

TEST(MemoryImageDrawing, AdditiveScalesByAlphaWhenTheSourceHasPartialAlpha)
{
    auto source = MakeImage(1, 1, {0x80F08010});
    auto dest = MakeFilled(1, 1, 0x40102030);
    dest->BlitAt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, BlendMode::Additive);
    // Each channel is scaled by 128 / 256 before it is added: red 0x10 + 120 = 0x88, green 0x20 +
    // 64 = 0x60, blue 0x30 + 8 = 0x38. With only alpha 0 and 255 in the source, as in the blit
    // cases above, the colour is added unscaled.
    EXPECT_EQ(dest->bits[0], 0x40886038u);

    auto tinted = MakeFilled(1, 1, 0x40102030);
    tinted->BlitAt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 128, 0, 128),
                   BlendMode::Additive);
    // 0xF0 x 128 x 128 / 65536 = 60, 0x80 x 64 x 128 / 65536 = 16.
    EXPECT_EQ(tinted->bits[0], 0x404C3030u);
}

TEST(MemoryImageDrawing, BlitAtCopiesRowsAndRuns)
{
    std::vector<uint32_t> pixels;
    // Alpha cycles through transparent, opaque and half. A row of 5 isn't a multiple of 3, so the
    // runs begin at a different column in each row.
    for (uint32_t i = 0; i < 20; ++i)
        pixels.push_back((i % 3 == 0 ? 0x00u : i % 3 == 1 ? 0xFFu : 0x80u) << 24 | i);
    auto source = MakeImage(5, 4, pixels);
    auto opaque = MakeFilled(6, 5, 0xFF000000);
    opaque->ForceAlphaFlags(false, false);
    auto withAlpha = MakeFilled(6, 5, 0xFF000000);
    opaque->BlitAt(source.get(), 2, 1, Rect(1, 1, 4, 3), Color::White, BlendMode::Normal);
    withAlpha->BlitAt(source.get(), 2, 1, Rect(1, 1, 4, 3), Color::White, BlendMode::Normal);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const uint32_t d = opaque->bits[size_t(y * 6 + x)];
            const bool inside = x >= 2 && y >= 1 && y < 4;
            if (!inside)
            {
                EXPECT_EQ(d, 0xFF000000u);
                continue;
            }
            // Source column 1 lands on column 2 and rows keep their number, so (x, y) comes from y
            // x 5 + x - 1. Destination (4, 1) reads pixel 8, which is half transparent and gives 8
            // x 128 / 256 = 4 over black.
            const uint32_t s = pixels[size_t((y)*5 + x - 1)];
            const uint32_t a = s >> 24;
            const uint32_t expected = a == 0     ? 0xFF000000
                                      : a == 255 ? s
                                                 : 0xFF000000 | (((s & 0xFF) * a) >> 8);
            EXPECT_EQ(d, expected) << x << "," << y;
            // The two paths agree except on opaque pixels (the over rule gives 254/256).
            if (a != 255)
            {
                EXPECT_EQ(withAlpha->bits[size_t(y * 6 + x)], d);
            }
        }
}

TEST(MemoryImageDrawing, BlitAtKeepsInsideBothImages)
{
    auto source = MakeFilled(4, 4, 0xFF00FF00);
    auto dest = MakeFilled(4, 4, 0xFF000000);
    dest->BlitAt(source.get(), 2, -1, Rect(-2, 0, 6, 3), Color::White, BlendMode::Normal);
    // Source columns -2..-1 do not exist; 0..1 land on 4..5, outside; row 0 lands on -1.
    size_t changed = 0;
    for (uint32_t p : PixelsOf(*dest))
        changed += p != 0xFF000000;
    EXPECT_EQ(changed, 0u);

    dest->BlitAt(source.get(), -1, -1, Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    changed = 0;
    for (uint32_t p : PixelsOf(*dest))
        changed += p != 0xFF000000;
    // The first source row and column fall off the top left, leaving 3 x 3 pixels.
    EXPECT_EQ(changed, 9u);
}

TEST(MemoryImageDrawing, MirroredBlitReversesRows)
{
    auto source = MakeImage(3, 1, {0xFF000001, 0x00000002, 0xFF000003});
    for (bool opaque : {true, false})
    {
        auto dest = MakeFilled(4, 1, 0xFF000000);
        dest->ForceAlphaFlags(!opaque, !opaque);
        dest->BlitMirrored(source.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, BlendMode::Normal);
        // On the general path blue 1 becomes 1 x 254 / 256 = 0 and blue 3 becomes 2. The opaque
        // path copies both unchanged.
        const uint32_t third = opaque ? 0xFF000001 : 0xFF000000;
        EXPECT_EQ(dest->bits[0], 0xFF000000u);
        EXPECT_EQ(dest->bits[1] & 0xFF, opaque ? 3u : 2u);
        EXPECT_EQ(dest->bits[2], 0xFF000000u);
        EXPECT_EQ(dest->bits[3] & 0xFF, third & 0xFF);
    }

    // Cut at the right of the destination: the source's left columns go.
    auto dest = MakeFilled(2, 1, 0xFF000000);
    dest->ForceAlphaFlags(false, false);
    dest->BlitMirrored(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, BlendMode::Normal);
    // Column 0 shows the source's last pixel; column 1 meets the transparent one and keeps its
    // black.
    EXPECT_EQ(PixelsOf(*dest), (std::vector<uint32_t>{0xFF000003, 0xFF000000}));
}

} // namespace
} // namespace Vorn

namespace Vorn
{
namespace
{

TEST(SaturationTable, ClampsSumsOfTwoChannels)
{
    const uint8_t* table = SaturationTable::Get();
    // The index is the plain sum of two channel values, so 200 + 128 = 328 reads 255 without a
    // comparison.
    for (int i = 0; i < SaturationTable::kSize; ++i)
        EXPECT_EQ(table[i], i < 256 ? i : 255) << i;
}

// Source and destination overlap, shifted by 3. A plain left to right copy would overwrite pixel 3
// before it is read for pixel 6, and the first three values would repeat along the row.
TEST(MemoryImageDrawing, BlitOntoItself)
{
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 40; ++i)
        pixels.push_back(0xFF000000 | i);
    auto image = MakeImage(40, 1, pixels);
    // Selects the exact copy; the over rule would scale the values by 254 / 256 and hide what is
    // tested here.
    image->ForceAlphaFlags(false, false);
    image->BlitAt(image.get(), 3, 0, Rect(0, 0, 37, 1), Color::White, BlendMode::Normal);
    for (uint32_t i = 0; i < 37; ++i)
        EXPECT_EQ(image->bits[i + 3], 0xFF000000 | i);
}

} // namespace
} // namespace Vorn
