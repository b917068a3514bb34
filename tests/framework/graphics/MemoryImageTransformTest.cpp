/*
 * Checks the software blits that place a source at a fractional position, turned, stretched or
 * mirrored, mostly against exact pixel values. Each blit test fills a source and a destination,
 * draws, and reads the destination back through bits, PixelsOf or the list of indices that Changed
 * returns. Many expected values lie slightly below the ideal ones because weights run to 254 or
 * 255 but are divided by 256. RotatedBlit::Bounds and StretchBlit::Clip, which work out the area
 * to draw, are also called directly.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/RotatedBlit.h"
#include "framework/graphics/StretchBlit.h"
#include "tests/framework/graphics/TestImages.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace Vorn
{
namespace
{

// Gives the row-major indices, y x width + x, of the pixels that differ from the background; one
// drawn in exactly the background value is not listed.
std::vector<int> Changed(MemoryImage& image, uint32_t background)
{
    std::vector<int> changed;
    const auto pixels = PixelsOf(image);
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != background)
            changed.push_back(int(i));
    return changed;
}

TEST(MemoryImageRotated, OutsideTheClipDrawsNothing)
{
    auto source = MakeFilled(4, 4, 0xFFFFFFFF);
    auto dest = MakeFilled(20, 20, 0);
    const int32_t before = dest->changeCount;
    // The source lies around (32, 32), too far from the 20 x 20 clip for any angle to bring it in.
    // The destination counts no change, but the source is still marked as drawn from.
    dest->BlitRotated(source.get(), 30, 30, Rect(0, 0, 4, 4), Rect(0, 0, 20, 20), Color::White,
                      BlendMode::Normal, 0.7, 2, 2);
    EXPECT_EQ(dest->changeCount, before);
    EXPECT_TRUE(source->drawnAsSource);
    FRect area;
    EXPECT_FALSE(
        RotatedBlit::Bounds(Rect(0, 0, 4, 4), 30, 30, Rect(0, 0, 20, 20), 0.7, 2, 2, area));
}

TEST(MemoryImageRotated, WholePositionsDropTheEdges)
{
    auto source = MakeFilled(4, 3, 0xFFFFFFFF);
    auto dest = MakeFilled(30, 30, 0);
    dest->BlitAtFloat(source.get(), 10, 20, Rect(0, 0, 4, 3), Rect(0, 0, 30, 30), Color::White,
                      BlendMode::Normal);
    // At (10, 20) the 4 x 3 source spans columns 10 to 13 and rows 20 to 22. Columns 10 and 13 and
    // row 22 drop out while row 20 stays, which leaves four pixels.
    EXPECT_EQ(Changed(*dest, 0),
              (std::vector<int>{20 * 30 + 11, 20 * 30 + 12, 21 * 30 + 11, 21 * 30 + 12}));
    // T is 254 at whole positions: white comes out as 253, opaque.
    EXPECT_EQ(dest->bits[20 * 30 + 11], 0xFFFDFDFDu);
}

TEST(MemoryImageRotated, PixelRules)
{
    struct Case
    {
        const char* name;
        uint32_t dest;
        Color color;
        BlendMode mode;
        uint32_t expected;
    };
    // White enters each row as 253. Half a tint gives 126 (0x7E): over an opaque pixel it darkens
    // the colour, over a clear one it becomes the alpha and the colour stays 0xFD. The additive
    // rows keep the destination's alpha and saturate, so 0x10 + 0xFD ends at 0xFF. In the last row
    // red is 253 x 255 >> 8 = 252 and green 253 x 128 >> 8 = 126.
    const Case cases[] = {
        {"plain", 0x00000000, Color::White, BlendMode::Normal, 0xFFFDFDFD},
        {"grey tint", 0x00000000, Color(128, 128, 128, 255), BlendMode::Normal, 0xFF7E7E7E},
        {"half tint over opaque", 0xFF000000, Color(255, 255, 255, 128), BlendMode::Normal,
         0xFF7E7E7E},
        {"half tint over clear", 0x00000000, Color(255, 255, 255, 128), BlendMode::Normal,
         0x7EFDFDFD},
        {"additive", 0x40102030, Color::White, BlendMode::Additive, 0x40FFFFFF},
        {"additive, any other mode", 0x40000000, Color::White, BlendMode(5), 0x40FDFDFD},
        {"tinted additive", 0xFF000000, Color(255, 128, 0, 255), BlendMode::Additive, 0xFFFC7E00},
    };
    auto source = MakeFilled(3, 3, 0xFFFFFFFF);
    for (const Case& c : cases)
    {
        auto dest = MakeFilled(3, 3, c.dest);
        dest->BlitAtFloat(source.get(), 0, 0, Rect(0, 0, 3, 3), Rect(0, 0, 3, 3), c.color, c.mode);
        EXPECT_EQ(dest->bits[1], c.expected) << c.name;
        // Column 0 is a dropped edge, so this pixel must keep the background.
        EXPECT_EQ(dest->bits[0], c.dest) << c.name;
    }
}

TEST(MemoryImageRotated, IsolatedTexelBlendsAtHalfPositions)
{
    std::vector<uint32_t> pixels(16, 0x00000000);
    // Index 5 is texel (1, 1), the only visible one of the four around the sample point (0.5,
    // 0.5).
    pixels[5] = 0xFFFFFFFF;
    auto source = MakeImage(4, 4, pixels);
    auto dest = MakeFilled(8, 8, 0xFF000000);
    dest->BlitAtFloat(source.get(), 2.5f, 2.5f, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White,
                      BlendMode::Normal);
    // Destination (3, 3) samples the source at (0.5, 0.5): T is 63, a quarter of one white
    // texel, and the weighted sum 63 x 255 >> 8 lands on black.
    const uint32_t p = dest->bits[3 * 8 + 3];
    EXPECT_EQ(p, 0xFF3E3E3Eu);
}

TEST(MemoryImageRotated, QuarterTurnPutsTheRightEdgeOnTop)
{
    std::vector<uint32_t> pixels(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[size_t(y * 8 + x)] = x >= 4 ? 0xFFFF0000 : 0xFF0000FF;
    auto source = MakeImage(8, 8, pixels);
    auto dest = MakeFilled(30, 30, 0);
    // The centre (4, 4) lands on (14, 14). A positive quarter turn goes anticlockwise on screen,
    // so the red right half ends up above that point, at row 12, and the blue half below it, at
    // row 16.
    dest->BlitRotated(source.get(), 10, 10, Rect(0, 0, 8, 8), Rect(0, 0, 30, 30), Color::White,
                      BlendMode::Normal, std::numbers::pi / 2, 4, 4);
    const uint32_t top = dest->bits[12 * 30 + 14];
    const uint32_t bottom = dest->bits[16 * 30 + 14];
    EXPECT_GT((top >> 16) & 0xFF, 200u);
    EXPECT_EQ(top & 0xFF, 0u);
    EXPECT_GT(bottom & 0xFF, 200u);
    EXPECT_EQ((bottom >> 16) & 0xFF, 0u);
}

TEST(MemoryImageRotated, NeverReadsOutsideTheSource)
{
    // Every angle and fraction: the sanitizer build catches stray reads.
    auto source = MakeImage(5, 3, std::vector<uint32_t>(15, 0xFF808080));
    auto dest = MakeFilled(16, 16, 0);
    for (int step = 0; step < 64; ++step)
    {
        const double angle = step * std::numbers::pi / 32;
        const float offset = float(step % 7) * 0.37f;
        dest->BlitRotated(source.get(), 5 + offset, 6 - offset, Rect(0, 0, 5, 3),
                          Rect(0, 0, 16, 16), Color::White, BlendMode::Normal, angle, 2.5f, 1.5f);
        // The source rectangle reaches past the 5 x 3 image on every side and the clip past the
        // destination, so the blit itself has to limit both.
        dest->BlitRotated(source.get(), -3, 14, Rect(-2, -1, 9, 9), Rect(-5, -5, 40, 40),
                          Color::White, BlendMode::Additive, angle, 0, 0);
    }
    EXPECT_FALSE(Changed(*dest, 0).empty());
}

TEST(MemoryImageStretch, ClipRoutines)
{
    Rect area;
    FRect from;
    // One destination column takes two source columns. The clip cuts three columns on the right;
    // mirrored, these show the left of the source, so it starts at 3 x 2 = 6 and is 14 wide.
    ASSERT_TRUE(StretchBlit::Clip(Rect(0, 0, 10, 10), Rect(0, 0, 20, 20), Rect(0, 0, 7, 10), true,
                                  area, from));
    EXPECT_EQ(area, Rect(0, 0, 7, 10));
    EXPECT_EQ(from, FRect(6, 0, 14, 20));
    // Not mirrored, the three columns cut on the left move the start to 4 + 3 x 2 = 10.
    ASSERT_TRUE(StretchBlit::Clip(Rect(0, 0, 10, 10), Rect(4, 2, 20, 20), Rect(3, 0, 7, 5), false,
                                  area, from));
    EXPECT_EQ(area, Rect(3, 0, 7, 5));
    EXPECT_EQ(from, FRect(10, 2, 14, 10));
    // A clip that only touches the right edge and a destination of zero width both leave nothing
    // to draw.
    EXPECT_FALSE(StretchBlit::Clip(Rect(0, 0, 10, 10), Rect(0, 0, 20, 20), Rect(10, 0, 5, 5), false,
                                   area, from));
    EXPECT_FALSE(StretchBlit::Clip(Rect(0, 0, 0, 10), Rect(0, 0, 20, 20), Rect(0, 0, 5, 5), false,
                                   area, from));
}

TEST(MemoryImageStretch, NearestRepeatsPixels)
{
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 10; ++i)
        pixels.push_back(0xFF000000 | (i * 20));
    auto source = MakeImage(10, 1, pixels);
    auto dest = MakeFilled(20, 1, 0xFF000000);
    auto mirrored = MakeFilled(20, 1, 0xFF000000);
    dest->BlitStretched(source.get(), Rect(0, 0, 20, 1), Rect(0, 0, 10, 1), Rect(0, 0, 20, 1),
                        Color::White, BlendMode::Normal, true);
    // Passes the opposite last flag and must still give the unfiltered row, read from right to
    // left.
    mirrored->BlitStretchedMirrored(source.get(), Rect(0, 0, 20, 1), Rect(0, 0, 10, 1),
                                    Rect(0, 0, 20, 1), Color::White, BlendMode::Normal, false);
    for (size_t j = 0; j < 20; ++j)
    {
        // The over rule weighs an opaque pixel 255/256.
        EXPECT_EQ(dest->bits[j], 0xFF000000 | (pixels[j / 2] & 0xFF) * 255 / 256);
        EXPECT_EQ(mirrored->bits[j], dest->bits[19 - j]);
    }
}

TEST(MemoryImageStretch, TintedNearestOnlyMarks)
{
    auto source = MakeFilled(2, 2, 0xFFFFFFFF);
    auto dest = MakeFilled(4, 4, 0);
    const int32_t before = dest->changeCount;
    // Repeating pixels under a tint leaves them all alone but still raises changeCount, so a
    // higher count does not prove that a pixel differs.
    dest->BlitStretched(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4),
                        Color(255, 0, 0), BlendMode::Normal, true);
    EXPECT_TRUE(Changed(*dest, 0).empty());
    EXPECT_EQ(dest->changeCount, before + 1);
}

TEST(MemoryImageStretch, FilteredEnlarging)
{
    auto source = MakeImage(2, 2, {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF});
    auto dest = MakeFilled(4, 4, 0);
    dest->BlitStretched(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4),
                        Color(1, 2, 3, 4), BlendMode::Additive, false);
    // The tint and the additive mode leave no trace: red is 0xFE, not scaled by 1. Corner pixels
    // land on corner texels, so the steps are a third of a texel, and pixel 1 is about two thirds
    // red (0xA9) and one third blue (0x54).
    EXPECT_EQ(dest->bits[0], 0xFFFE0000u);
    EXPECT_EQ(dest->bits[1], 0xFFA90054u);
    EXPECT_EQ(dest->bits[3], 0xFF0000FEu);
    EXPECT_EQ(dest->bits[15], 0xFFFEFEFEu);
}

TEST(MemoryImageStretch, FilteredShrinking)
{
    auto source = MakeImage(4, 1, {0xFFFF0000, 0xFF0000FF, 0x0000FF00, 0x00FFFFFF});
    auto dest = MakeFilled(2, 1, 0xFF000000);
    const int32_t before = dest->changeCount;
    dest->BlitStretched(source.get(), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1),
                        Color::White, BlendMode::Normal, false);
    // Each result averages two source pixels. Red and blue give 127 each, weighed to 127 x 255 >>
    // 8 = 126 (0x7E); the second pair has alpha 0, so its colours do not show.
    EXPECT_EQ(PixelsOf(*dest), (std::vector<uint32_t>{0xFF7E007E, 0xFF000000}));
    EXPECT_EQ(dest->changeCount, before + 1);
}

TEST(MemoryImageStretch, PaletteSourceReadsTheSame)
{
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 36; ++i)
        pixels.push_back(((i * 37) % 256) << 24 | (i * 0x030507));
    auto argb = MakeImage(6, 6, pixels);
    auto palette = MakeImage(6, 6, pixels);
    ASSERT_TRUE(palette->ConvertToPalette());
    for (bool fast : {true, false})
    {
        auto a = MakeFilled(9, 9, 0x80404040);
        auto b = MakeFilled(9, 9, 0x80404040);
        a->BlitStretched(argb.get(), Rect(0, 0, 9, 9), Rect(1, 1, 5, 4), Rect(0, 0, 9, 9),
                         Color::White, BlendMode::Normal, fast);
        b->BlitStretched(palette.get(), Rect(0, 0, 9, 9), Rect(1, 1, 5, 4), Rect(0, 0, 9, 9),
                         Color::White, BlendMode::Normal, fast);
        EXPECT_EQ(PixelsOf(*a), PixelsOf(*b));
        a->BlitRotated(argb.get(), 1.5f, 2.25f, Rect(0, 0, 6, 6), Rect(0, 0, 9, 9), Color::White,
                       BlendMode::Normal, 0.4, 3, 3);
        b->BlitRotated(palette.get(), 1.5f, 2.25f, Rect(0, 0, 6, 6), Rect(0, 0, 9, 9), Color::White,
                       BlendMode::Normal, 0.4, 3, 3);
        EXPECT_EQ(PixelsOf(*a), PixelsOf(*b));
    }
    // The table is still there, so the blits read through the palette and did not turn the source
    // into ARGB first.
    EXPECT_NE(palette->colorTable, nullptr);
}

} // namespace
} // namespace Vorn
