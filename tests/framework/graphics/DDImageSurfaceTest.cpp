/*
 * Draws into DDImage pictures and compares the raw values their surfaces then hold, in 32-bit,
 * 5-6-5 and 5-5-5 screen formats. For each format a fresh host is started, source and destination
 * pictures are made through it, a drawing call runs, and the result is read either as a surface
 * value or as ARGB pixels read back. A picture can hold its pixels in memory, in a surface or in
 * both, so many checks ask which form exists after a step. The last tests of the fixture follow
 * surfaces as they are retired to the display and taken again; one test outside it covers a screen
 * image without software access.
 */
#include "DisplayTestHost.h"
#include "framework/core/Matrix3x3.h"
#include "framework/rasterizer/Rasterizer.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using Platform::PixelFormat;

// Expected surface values for one screen format.
struct SurfaceFormatCase
{
    const char* name;
    PixelFormat format;
    uint32_t white;          // solid fill
    // One step is taken from each channel in its own depth: in 5-6-5 the channels are 30, 62 and
    // 30, so 30<<11 | 62<<5 | 30 gives 0xF7DE.
    uint32_t lineWhite;      // plain line, one step below full
    // Half of full red rounds down: 31 * 128 / 256 is 15, stored as 15<<11 = 0x7800 in 5-6-5 and
    // 15<<10 = 0x3C00 in 5-5-5.
    uint32_t halfRedFill;    // (255, 0, 0, 128) over black
    // Bits lost to a narrow channel come back as zeros, not as copies of the high bits: blue 0x56
    // is 10 in five bits and returns as 10<<3 = 0x50. Green 0x34 survives six bits but returns as
    // 0x30 from five.
    uint32_t readBack;       // ARGB read back of 0xFF123456
    uint32_t halfTint;       // white under the tint (255, 255, 255, 128) over black
    uint32_t greyTint;       // white under the tint (100, 100, 100, 255)
    // Red stays full while green and blue drop to half, so 5-6-5 holds 31, 31 and 15, which is
    // 0xFBEF.
    uint32_t alphaOverWhite; // 0x80FF0000 blended onto white
    // The value depends on depth because the test picture also holds opaque 0xFF000008. In 32 bits
    // that is stored as 8 and leaves 1 free, but in 16 bits blue 8>>3 is 1, so 0 and 1 are both
    // taken and the key becomes 2.
    uint32_t keyClash;       // the key chosen when an opaque pixel has the first key
};

// Values are written out as literals rather than computed, so a change in rounding anywhere in the
// drawing code shows up as a mismatch in the format it affects.
const SurfaceFormatCase kFormats[] = {
    {"x8r8g8b8", PixelFormat::Xrgb8888(), 0x00FFFFFF, 0x00FEFEFE, 0x007F0000, 0xFF123456,
     0x007F7F7F, 0x00636363, 0x00FF7F7F, 1},
    {"r5g6b5", PixelFormat::Rgb565(), 0xFFFF, 0xF7DE, 0x7800, 0xFF103450, 0x7BEF, 0x5AEB, 0xFBEF,
     2},
    {"x1r5g5b5", PixelFormat::Rgb555(), 0x7FFF, 0x7BDE, 0x3C00, 0xFF103050, 0x3DEF, 0x2D6B, 0x7DEF,
     2},
};

class DDImageSurface : public ::testing::TestWithParam<SurfaceFormatCase>
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the display
    // without checking it again.
    void SetUp() override { ASSERT_EQ(host.Start(GetParam().format), DisplayInitResult::Ok); }

    // An opaque black destination that already lives in its surface.
    std::unique_ptr<DDImage> Destination(int w = 16, int h = 8, uint32_t argb = 0xFF000000)
    {
        // Black with full alpha matters: a picture with partial alpha gets no surface, and the
        // tests that use this helper read their results from one.
        auto image = host.MakeFilled(w, h, argb);
        EXPECT_TRUE(image->CreateSurface());
        return image;
    }
    uint32_t Value(DDImage& image, int x, int y)
    {
        const uint32_t v = SurfaceValue(image, x, y);
        // The top byte of a 32-bit pixel belongs to no colour channel in this format, so it is
        // masked off before comparing. The 16-bit values are compared whole.
        return GetParam().format.bitCount == 32 ? v & 0x00FFFFFF : v;
    }

    // Pictures made in a test body are locals and are destroyed before this member, so they never
    // outlive their display here.
    DisplayTestHost host;
};

// The fill creates the surface by itself and drops the memory pixels, since they would be out of
// date. Pixel 5 is column 1 of row 1, outside the filled corner, so it shows the original colour
// after a trip through the screen format. Index 16 is one past the 4x4 pixels and must still hold
// the guard word, which proves that the read back wrote no further.
TEST_P(DDImageSurface, OpaqueImageDrawnIntoKeepsOnlyItsSurface)
{
    auto image = host.MakeFilled(4, 4, 0xFF123456);
    image->FillRectangle(Rect(0, 0, 1, 1), Color::White, BlendMode::Normal);
    ASSERT_TRUE(image->surface);
    EXPECT_FALSE(image->bits);
    EXPECT_EQ(Value(*image, 0, 0), GetParam().white);
    const uint32_t* back = image->ArgbPixels();
    ASSERT_TRUE(back);
    EXPECT_EQ(back[5], GetParam().readBack);
    EXPECT_EQ(back[16], MemoryImage::kGuardWord);
}

// Opaque black is stored as 0, the first key tried, so the key has to move to a value no opaque
// pixel uses. Otherwise black would turn transparent.
TEST_P(DDImageSurface, TransparentPixelsBecomeTheKeyAndReadBackTransparent)
{
    auto image = host.MakeImage(3, 1, {0x00000000, 0xFF000000, 0xFF000008});
    ASSERT_TRUE(image->CreateSurface());
    ASSERT_TRUE(image->surface->HasColorKey());
    EXPECT_EQ(image->surface->ColorKey(), GetParam().keyClash);
    EXPECT_EQ(SurfaceValue(*image, 0, 0), GetParam().keyClash);
    // Without the memory pixels the next read has to come from the surface. Only the key can then
    // tell the transparent pixel from the black one beside it.
    image->FreeAllButSurface();
    const uint32_t* back = image->ArgbPixels();
    EXPECT_EQ(back[0], 0u);
    EXPECT_EQ(back[1], 0xFF000000u);
}

// A colour key can say only transparent or opaque, so a pixel at alpha 0x80 rules out a surface.
// Drawing must then change the memory pixels and must not create a surface on the way.
TEST_P(DDImageSurface, PartialAlphaKeepsTheMemoryPath)
{
    auto image = host.MakeImage(2, 1, {0x80FF0000, 0xFF000000});
    EXPECT_FALSE(image->CreateSurface());
    image->FillRectangle(Rect(1, 0, 1, 1), Color(0, 0, 255), BlendMode::Normal);
    EXPECT_FALSE(image->surface);
    EXPECT_EQ(image->ArgbPixels()[1], 0xFF0000FFu);
}

// The half transparent black destination keeps both mirrored blits in memory. The source is red
// then blue, so a mirrored row starts blue and ends red. Row 0 is drawn at its own size and row 1
// stretched from two columns to four.
TEST_P(DDImageSurface, DestinationsWithAlphaDrawMirroredAndScaledInMemory)
{
    auto source = host.MakeImage(2, 1, {0xFFFF0000, 0xFF0000FF});
    auto image = host.MakeFilled(4, 2, 0x80000000);
    image->BlitMirrored(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, BlendMode::Normal);
    image->BlitStretchedMirrored(source.get(), Rect(0, 1, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 2),
                                 Color::White, BlendMode::Normal, true);
    EXPECT_FALSE(image->surface);
    // Blended colours may lose their lowest bit.
    const uint32_t* pixels = image->ArgbPixels();
    // Keeps the whole alpha byte and the upper four bits of each colour, so small blending losses
    // pass while a wrong colour or an alpha below 0xFF does not.
    const uint32_t high = 0xFFF0F0F0;
    EXPECT_EQ(pixels[0] & high, 0xFF0000F0u);
    EXPECT_EQ(pixels[1] & high, 0xFFF00000u);
    // The unstretched blit is two columns wide, so column 2 of the first row must keep its
    // original half transparent black.
    EXPECT_EQ(pixels[2], 0x80000000u);
    EXPECT_EQ(pixels[4] & high, 0xFF0000F0u);
    EXPECT_EQ(pixels[7] & high, 0xFFF00000u);
}

// Locks are counted: the surface stays locked until the unlock that matches the first lock. An
// unlock too many reports false and leaves the count at zero, and a lock that fails does not raise
// it.
TEST_P(DDImageSurface, LocksNestAndNeverGoBelowZero)
{
    auto image = Destination();
    EXPECT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_TRUE(image->surface->IsLocked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_FALSE(image->surface->IsLocked());
    EXPECT_FALSE(image->UnlockSurface());
    EXPECT_EQ(image->lockCount, 0);
    image->surface->FailNextLocks(1);
    EXPECT_FALSE(image->LockSurface());
    EXPECT_EQ(image->lockCount, 0);
}

// A surface copy cannot keep the destination locked, so the lock held by the caller is given up
// for the copy and taken again afterwards. When taking it again fails, the count must fall to 0;
// left at 1 it would claim a lock that the surface does not have.
TEST_P(DDImageSurface, AFailedRelockAfterASurfaceCopyResetsTheLockCount)
{
    auto source = host.MakeFilled(2, 2, 0xFFFFFFFF);
    ASSERT_TRUE(source->CreateSurface());
    auto image = Destination(4, 4);
    ASSERT_TRUE(image->LockSurface());
    image->surface->FailNextLocks(1);
    image->HardwareBlit(source.get(), 1, 1, Rect(0, 0, 2, 2));
    EXPECT_EQ(image->lockCount, 0);
    EXPECT_FALSE(image->surface->IsLocked());
    // The copy itself was done before the failed lock, so its pixels are there. Only one failure
    // was injected, so the next lock works again.
    EXPECT_EQ(Value(*image, 1, 1), GetParam().white);
    EXPECT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->UnlockSurface());
}

TEST_P(DDImageSurface, StorageOperations)
{
    auto image = Destination(4, 4);
    image->PreferVideoMemory(false);
    EXPECT_TRUE(image->surface);
    image->ForceAlphaFlags(true, false);
    image->alphaFlagsForced = false;
    // New storage of another size cannot go with the 4x4 surface, so the surface is dropped, and
    // the picture counts as having transparency.
    image->Allocate(2, 2);
    EXPECT_FALSE(image->surface);
    EXPECT_TRUE(image->hasTransparency);
    // Without a surface the memory pixels are the only form and stay.
    auto plain = host.MakeFilled(2, 2, 0xFF00FF00);
    plain->FreeAllButSurface();
    EXPECT_TRUE(plain->bits);
}

// Each case has its own column, so one picture serves them all. Alpha 0 must change nothing in
// either blend mode, a second additive white must stay at white instead of wrapping round, and a
// blend mode outside the known two must draw nothing.
TEST_P(DDImageSurface, Fills)
{
    auto image = Destination();
    image->FillRectangle(Rect(0, 0, 2, 2), Color::White, BlendMode::Normal);
    // Falls on a pixel that is already white, so a fill that ignored its alpha would show as red.
    image->FillRectangle(Rect(0, 0, 1, 1), Color(255, 0, 0, 0), BlendMode::Normal);
    image->FillRectangle(Rect(2, 0, 1, 1), Color(255, 0, 0, 128), BlendMode::Normal);
    image->FillRectangle(Rect(3, 0, 1, 1), Color(255, 255, 255, 255), BlendMode::Additive);
    image->FillRectangle(Rect(3, 0, 1, 1), Color(255, 255, 255, 255), BlendMode::Additive);
    image->FillRectangle(Rect(4, 0, 1, 1), Color(255, 0, 0, 0), BlendMode::Additive);
    image->FillRectangle(Rect(5, 0, 1, 1), Color::White, BlendMode(2));
    EXPECT_EQ(Value(*image, 0, 0), GetParam().white);
    EXPECT_EQ(Value(*image, 1, 1), GetParam().white);
    EXPECT_EQ(Value(*image, 2, 0), GetParam().halfRedFill);
    EXPECT_EQ(Value(*image, 3, 0), GetParam().white);
    EXPECT_EQ(Value(*image, 4, 0), 0u);
    EXPECT_EQ(Value(*image, 5, 0), 0u);
    EXPECT_EQ(Value(*image, 2, 2), 0u);
}

TEST_P(DDImageSurface, Lines)
{
    auto image = Destination(16, 8);
    // Both ends are cut to whole columns and both are drawn: 3.7 to 9.2 lights columns 3 to 9. A
    // level line is stored at full white, unlike the sloped one below.
    image->DrawLineSegment(3.7, 5, 9.2, 5, Color::White, BlendMode::Normal);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(Value(*image, x, 5), x >= 3 && x <= 9 ? GetParam().white : 0u) << x;
    auto line = Destination(16, 8);
    line->DrawLineSegment(0.5, 0.5, 10.5, 3.5, Color::White, BlendMode::Normal);
    EXPECT_EQ(Value(*line, 0, 0), GetParam().lineWhite);
    int drawn = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            if (Value(*line, x, y) != 0)
            {
                ++drawn;
                EXPECT_LE(x, 10);
                EXPECT_LE(y, 3);
            }
    // The line is wider than it is high, so it has one pixel in each column from 0 to 10, which
    // makes 11. More would mean doubled pixels and fewer would mean gaps.
    EXPECT_EQ(drawn, 11);
    EXPECT_EQ(Value(*line, 10, 3), GetParam().lineWhite);
    auto smooth = Destination(16, 8);
    // Smooth lines spread their colour over neighbouring pixels, so only the two ends and one
    // pixel far from the line are checked, without exact values.
    smooth->DrawLineSmooth(0, 0, 10, 5, Color::White, BlendMode::Additive);
    smooth->DrawLineSmooth(0, 0, 10, 5, Color::White, BlendMode::Normal);
    EXPECT_NE(Value(*smooth, 0, 0), 0u);
    EXPECT_NE(Value(*smooth, 10, 5), 0u);
    EXPECT_EQ(Value(*smooth, 0, 5), 0u);
}

// The same three pixels go to two equal destinations, once from a picture with memory pixels alone
// and once from a source with a surface. The results must agree column by column, including the
// transparent pixel, which the surface path has to skip by its key.
TEST_P(DDImageSurface, OpaqueCopyIsExactAndSurfaceCopyMatchesSoftware)
{
    auto source = host.MakeImage(3, 1, {0xFF336699, 0x00000000, 0xFFFFFFFF});
    auto soft = Destination(4, 2, 0xFF808080);
    auto plain = MemoryImage(&host);
    plain.ReplacePixels(source->ArgbPixels(), 3, 1, true);
    soft->BlitAt(&plain, 1, 0, Rect(0, 0, 3, 1), Color::White, BlendMode::Normal);
    auto hard = Destination(4, 2, 0xFF808080);
    ASSERT_TRUE(source->CreateSurface());
    hard->BlitAt(source.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, BlendMode::Normal);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Value(*soft, x, 0), Value(*hard, x, 0)) << x;
    const uint32_t* back = soft->ArgbPixels();
    // Only 32 bits can hold 0x336699 without loss. For the narrower formats the comparison of the
    // two paths above is what counts.
    EXPECT_EQ(back[1], GetParam().format.bitCount == 32 ? 0xFF336699u : back[1]);
    // Source column 1 is transparent and lands on column 2, which must still show the grey that
    // column 0 has.
    EXPECT_EQ(back[2], back[0]);
}

TEST_P(DDImageSurface, TintsAndAlpha)
{
    auto white = host.MakeFilled(1, 1, 0xFFFFFFFF);
    auto image = Destination(4, 1);
    image->BlitAt(white.get(), 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255, 128),
                  BlendMode::Normal);
    image->BlitAt(white.get(), 1, 0, Rect(0, 0, 1, 1), Color(100, 100, 100, 255),
                  BlendMode::Normal);
    EXPECT_EQ(Value(*image, 0, 0), GetParam().halfTint);
    EXPECT_EQ(Value(*image, 1, 0), GetParam().greyTint);
    auto red = host.MakeFilled(1, 1, 0x80FF0000);
    auto onWhite = Destination(2, 1, 0xFFFFFFFF);
    onWhite->BlitAt(red.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, BlendMode::Normal);
    EXPECT_EQ(Value(*onWhite, 0, 0), GetParam().alphaOverWhite);
    // The same source blended straight from its pixels lands on the same red.
    red->SetChangesOften(true);
    onWhite->BlitAt(red.get(), 1, 0, Rect(0, 0, 1, 1), Color::White, BlendMode::Normal);
    const uint32_t* back = onWhite->ArgbPixels();
    EXPECT_EQ(back[1] & 0xFFF00000, 0xFFF00000u);
    // Five bits hold half blue as 15, which reads back as 15<<3 = 0x78. That is exactly 8 below
    // 0x80, hence the tolerance.
    EXPECT_NEAR(int(back[1] & 0xFF), 0x80, 8);
}

TEST_P(DDImageSurface, AdditiveSkipsBlackAndSaturates)
{
    auto source = host.MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    auto image = Destination(2, 1, 0xFF404040);
    // The starting grey is read from the surface because each format stores 0x404040 differently.
    // Adding black must leave that very value, and adding white must stop at full in each channel.
    const uint32_t grey = Value(*image, 0, 0);
    image->BlitAt(source.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, BlendMode::Additive);
    EXPECT_EQ(Value(*image, 0, 0), grey);
    EXPECT_EQ(Value(*image, 1, 0), GetParam().white);
}

// An unmirrored blit serves as the reference, so no stored values per format are needed. Taking
// just the middle column checks that the mirror is made within the source rectangle: a mirror
// about the whole picture width would shift the result.
TEST_P(DDImageSurface, MirroredBlits)
{
    auto source = host.MakeImage(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    auto mirrored = Destination(3, 1);
    mirrored->BlitMirrored(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, BlendMode::Normal);
    auto plain = Destination(3, 1);
    plain->BlitAt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, BlendMode::Normal);
    EXPECT_EQ(Value(*mirrored, 0, 0), Value(*plain, 2, 0));
    EXPECT_EQ(Value(*mirrored, 2, 0), Value(*plain, 0, 0));
    auto one = Destination(3, 1);
    one->BlitMirrored(source.get(), 1, 0, Rect(1, 0, 1, 1), Color::White, BlendMode::Normal);
    EXPECT_EQ(Value(*one, 1, 0), Value(*plain, 1, 0));
}

// At (10, 20) a 4x3 picture would cover columns 10 to 13 and rows 20 to 22, but only columns 11
// and 12 and rows 20 and 21 are drawn. The loops go past the picture on all sides, so a stray
// pixel nearby is caught too.
TEST_P(DDImageSurface, FloatBlitDropsTheEdgeColumnsAndLastRow)
{
    auto source = host.MakeFilled(4, 3, 0xFFFFFFFF);
    auto image = Destination(32, 32);
    image->BlitAtFloat(source.get(), 10, 20, Rect(0, 0, 4, 3), Rect(0, 0, 32, 32), Color::White,
                       BlendMode::Normal);
    for (int y = 18; y < 25; ++y)
        for (int x = 8; x < 16; ++x)
            EXPECT_EQ(Value(*image, x, y) != 0, (x == 11 || x == 12) && (y == 20 || y == 21))
                << x << "," << y;
}

TEST_P(DDImageSurface, HalfPixelPositionMixesNeighboursEqually)
{
    auto source = host.MakeImage(4, 1, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000});
    std::vector<uint32_t> two(8, 0xFF000000);
    // Indexes 1 and 5 are column 1 of each row. The picture needs two rows because a blit at a
    // fractional position leaves out its last one, and a single row would show nothing.
    two[1] = two[5] = 0xFFFFFFFF;
    auto tall = host.MakeImage(4, 2, two);
    auto image = Destination(32, 4);
    image->BlitAtFloat(tall.get(), 10.5f, 1, Rect(0, 0, 4, 2), Rect(0, 0, 32, 4), Color::White,
                       BlendMode::Normal);
    // The first drawn column is 11, half on source column 0 and half on column 1.
    EXPECT_EQ(Value(*image, 10, 1), 0u);
    const uint32_t* back = image->ArgbPixels();
    const uint32_t half = back[32 + 11] & 0xFF;
    EXPECT_NEAR(int(half), 0x7F, 10);
    // Column 12 lies half on the white source column 1 and half on the black column 2, so it must
    // get the same mix as column 11.
    EXPECT_EQ(back[32 + 11] & 0xFF, back[32 + 12] & 0xFF);
}

TEST_P(DDImageSurface, QuarterTurnPutsTheRightEdgeOnTop)
{
    std::vector<uint32_t> pixels(16, 0xFF000000);
    // The two right columns are white and the rest is opaque black, like the destination. A lit
    // pixel can therefore come only from the right half of the picture.
    for (int y = 0; y < 4; ++y)
        pixels[size_t(y) * 4 + 2] = pixels[size_t(y) * 4 + 3] = 0xFFFFFFFF;
    auto source = host.MakeImage(4, 4, pixels);
    auto image = Destination(16, 16);
    image->BlitRotated(source.get(), 4, 4, Rect(0, 0, 4, 4), Rect(0, 0, 16, 16), Color::White,
                       BlendMode::Normal, 3.14159265358979 / 2, 2, 2);
    // Lit pixels are counted over whole rows, so the test depends on which way the picture turned
    // and not on the exact columns it covers.
    int topLit = 0;
    int bottomLit = 0;
    for (int x = 0; x < 16; ++x)
    {
        topLit += Value(*image, x, 6) != 0;
        bottomLit += Value(*image, x, 8) != 0;
    }
    EXPECT_GT(topLit, 0);
    EXPECT_EQ(bottomLit, 0);
}

TEST_P(DDImageSurface, MatrixAndTrianglesDrawThroughTheRasterizer)
{
    // The rasterizer's table is set up before the first draw that goes through it.
    InitRasterizerTable();
    auto source = host.MakeFilled(4, 4, 0xFFFFFFFF);
    auto image = Destination(16, 16);
    Matrix3x3 identity;
    identity.SetIdentity();
    // The picture is centred on (8, 8) and the identity matrix keeps its size, so its 4x4 pixels
    // lie around that point: (7, 7) is inside, while both (0, 0) and (12, 12) are well outside.
    image->BlitWithMatrix(source.get(), 8, 8, identity, Rect(0, 0, 16, 16), Color::White,
                          BlendMode::Normal, Rect(0, 0, 4, 4), false);
    EXPECT_EQ(Value(*image, 7, 7), GetParam().white);
    EXPECT_EQ(Value(*image, 0, 0), 0u);
    EXPECT_EQ(Value(*image, 12, 12), 0u);
    // Each vertex is a position followed by a texture coordinate from 0 to 1. The long edge runs
    // from (8, 0) to (0, 8), so (1, 1) is inside and (10, 10) is beyond it.
    const TexturedVertex triangle[3] = {{0, 0, 0, 0}, {8, 0, 1, 0}, {0, 8, 0, 1}};
    auto other = Destination(16, 16);
    other->BlitTexturedTriangles(source.get(), triangle, 1, Rect(0, 0, 16, 16), Color::White,
                                 BlendMode::Normal, 0, 0, false);
    EXPECT_EQ(Value(*other, 1, 1), GetParam().white);
    EXPECT_EQ(Value(*other, 10, 10), 0u);
}

// Four columns and rows from 2 cover 2 to 5, so the checks sit on the corners just inside and just
// outside. Inside, any colour but black will do, as filtering may dim the border.
TEST_P(DDImageSurface, FilteredStretchGoesThroughMemory)
{
    auto source = host.MakeFilled(2, 2, 0xFFFFFFFF);
    auto image = Destination(8, 8);
    image->BlitStretched(source.get(), Rect(2, 2, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8),
                         Color::White, BlendMode::Normal, false);
    EXPECT_NE(Value(*image, 2, 2), 0u);
    EXPECT_NE(Value(*image, 5, 5), 0u);
    EXPECT_EQ(Value(*image, 1, 1), 0u);
    EXPECT_EQ(Value(*image, 6, 6), 0u);
}

TEST_P(DDImageSurface, NearestStretchRepeatsPixels)
{
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 10; ++i)
        row.push_back(0xFF000000 | (i * 24) << 16);
    auto source = host.MakeImage(10, 1, row);
    auto image = Destination(20, 1);
    image->BlitStretched(source.get(), Rect(0, 0, 20, 1), Rect(0, 0, 10, 1), Rect(0, 0, 20, 1),
                         Color(255, 255, 255, 255), BlendMode::Normal, true);
    for (int x = 0; x < 20; x += 2)
        EXPECT_EQ(Value(*image, x, 0), Value(*image, x + 1, 0)) << x;
    EXPECT_NE(Value(*image, 2, 0), Value(*image, 0, 0));
    auto mirrored = Destination(20, 1);
    mirrored->BlitStretchedMirrored(source.get(), Rect(0, 0, 20, 1), Rect(0, 0, 10, 1),
                                    Rect(0, 0, 20, 1), Color::White, BlendMode::Normal, true);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(Value(*mirrored, x, 0), Value(*image, 19 - x, 0)) << x;
}

// One span of three pixels takes its strength from the mask: full, none and about half. The fourth
// column lies beyond the span and must stay black.
TEST_P(DDImageSurface, CoverageFill)
{
    auto image = Destination(4, 1);
    const Span span{0, 0, 3};
    const uint8_t mask[3] = {255, 0, 127};
    image->FillSpansWithCoverage(&span, 1, Color::White, BlendMode::Normal, mask, 0, 0, 3, 0);
    EXPECT_NE(Value(*image, 0, 0), 0u);
    EXPECT_EQ(Value(*image, 1, 0), 0u);
    EXPECT_NE(Value(*image, 2, 0), 0u);
    EXPECT_EQ(Value(*image, 3, 0), 0u);
}

// A surface that only copies a picture's pixels goes back to the display, which hands it to
// the next picture of its size until the next present; other surfaces stay.
TEST_P(DDImageSurface, RetiredSurfaceCopiesAreReusedUntilThePresent)
{
    auto keyed = host.MakeImage(3, 1, {0x00000000, 0xFF000000, 0xFF000008});
    ASSERT_TRUE(keyed->CreateSurface());
    // Kept only to compare addresses later, which tells whether a surface was reused. The stored
    // values are copied now because the picture is about to lose the surface.
    const Platform::Surface* made = keyed->surface.get();
    const uint32_t values[] = {SurfaceValue(*keyed, 0, 0), SurfaceValue(*keyed, 1, 0),
                               SurfaceValue(*keyed, 2, 0)};
    auto drawn = Destination(3, 1);
    drawn->FillRectangle(Rect(0, 0, 1, 1), Color::White, BlendMode::Normal);
    ASSERT_FALSE(drawn->bits); // the surface is its only form

    host.display.RetireSurfaceCopies();
    EXPECT_FALSE(keyed->surface);
    EXPECT_TRUE(keyed->bits);
    EXPECT_TRUE(drawn->surface);
    EXPECT_TRUE(host.display.ScreenImage()->surface);
    // Only the keyed picture has both forms, so only its surface is spare. The drawn picture would
    // lose its content with its surface.
    EXPECT_EQ(host.display.spareSurfaces.Count(), 1u);

    // Another size gets a surface of its own; the same size takes the spare, made anew.
    auto other = host.MakeFilled(2, 2, 0xFF123456);
    ASSERT_TRUE(other->CreateSurface());
    EXPECT_NE(other->surface.get(), made);
    ASSERT_TRUE(keyed->CreateSurface());
    EXPECT_EQ(keyed->surface.get(), made);
    EXPECT_EQ(keyed->surface->ColorKey(), GetParam().keyClash);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(SurfaceValue(*keyed, x, 0), values[x]) << x;

    // An opaque picture that takes a keyed spare has no key.
    host.display.RetireSurfaceCopies();
    // The 3x1 spare still carries the key of the picture before, and that key must be cleared, or
    // an opaque pixel of the same value would vanish.
    auto opaque = host.MakeFilled(3, 1, 0xFF123456);
    ASSERT_TRUE(opaque->CreateSurface());
    EXPECT_EQ(opaque->surface.get(), made);
    EXPECT_FALSE(opaque->surface->HasColorKey());
    opaque->FreeAllButSurface();
    // Reading back also gives the picture memory pixels again. Its surface is then just a copy
    // once more, so the next retirement can take it.
    EXPECT_EQ(opaque->ArgbPixels()[2], GetParam().readBack);

    // A spare not taken before the present is freed by it.
    host.display.RetireSurfaceCopies();
    EXPECT_EQ(host.display.spareSurfaces.Count(), 2u); // other's and opaque's
    host.display.Present();
    EXPECT_EQ(host.display.spareSurfaces.Count(), 0u);
}

// A picture drawn again after a level change takes back its own surface as it was, key and
// all, before another picture of its size can; one whose pixels changed since is made anew.
TEST_P(DDImageSurface, RetiredPictureTakesItsOwnSurfaceBackWhileItsPixelsAreUnchanged)
{
    // Two pictures of equal size, so size alone cannot decide which spare belongs to which. They
    // ask for their surfaces in the reverse of the order in which they were made, and each must
    // still get its own.
    auto keyed = host.MakeImage(3, 1, {0x00000000, 0xFF000000, 0xFF000008});
    auto opaque = host.MakeFilled(3, 1, 0xFF123456);
    ASSERT_TRUE(keyed->CreateSurface());
    ASSERT_TRUE(opaque->CreateSurface());
    const Platform::Surface* keyedMade = keyed->surface.get();
    const Platform::Surface* opaqueMade = opaque->surface.get();
    const uint32_t values[] = {SurfaceValue(*keyed, 0, 0), SurfaceValue(*keyed, 1, 0),
                               SurfaceValue(*keyed, 2, 0)};

    host.display.RetireSurfaceCopies();
    ASSERT_EQ(host.display.spareSurfaces.Count(), 2u);
    ASSERT_TRUE(opaque->CreateSurface());
    ASSERT_TRUE(keyed->CreateSurface());
    EXPECT_EQ(opaque->surface.get(), opaqueMade);
    EXPECT_FALSE(opaque->surface->HasColorKey());
    EXPECT_EQ(keyed->surface.get(), keyedMade);
    ASSERT_TRUE(keyed->surface->HasColorKey());
    EXPECT_EQ(keyed->surface->ColorKey(), GetParam().keyClash);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(SurfaceValue(*keyed, x, 0), values[x]) << x;

    // Pixels changed while the surface was spare: the picture's surface shows them.
    host.display.RetireSurfaceCopies();
    keyed->ArgbPixels()[0] = 0xFF123456;
    // The write above goes through a bare pointer, so the picture has to be told of it. Without
    // this call the spare would still pass for a true copy and come back with the old pixels.
    keyed->MarkPixelsChanged();
    ASSERT_TRUE(keyed->CreateSurface());
    // The changed pixel was the only transparent one, so the surface made anew needs no key.
    EXPECT_FALSE(keyed->surface->HasColorKey());
    keyed->FreeAllButSurface();
    EXPECT_EQ(keyed->ArgbPixels()[0], GetParam().readBack);
}

// The row's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, DDImageSurface, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// With software access ruled out, a fill and a rotated blit must both leave the surface as it was,
// and asking for the pixels gives null instead of a read back.
TEST(DDImage, VideoOnlyScreenImageDrawsNothing)
{
    DisplayTestHost host;
    ASSERT_EQ(host.Start(PixelFormat::Xrgb8888()), DisplayInitResult::Ok);
    host.display.RenderInVideoMemory(true);
    DDImage* screen = host.display.ScreenImage();
    ASSERT_TRUE(screen->noSoftwareAccess);
    auto source = host.MakeFilled(4, 4, 0xFFFFFFFF);
    screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    screen->BlitRotated(source.get(), 0, 0, Rect(0, 0, 4, 4), Rect(0, 0, 64, 48), Color::White,
                        BlendMode::Normal, 0.3, 2, 2);
    EXPECT_EQ(SurfaceValue(*screen, 1, 1), 0u);
    EXPECT_EQ(screen->ArgbPixels(), nullptr);
}

} // namespace
} // namespace Vorn
