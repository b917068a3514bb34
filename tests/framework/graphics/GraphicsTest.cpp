/*
 * Checks how a drawing context turns its state (translation, clip, colour, tint flag) into calls
 * on the destination image. Most tests draw onto a recording image and compare the calls it
 * received, with positions and source rectangles worked out by hand. The later part repeats the
 * odd source rectangles on real memory images and inspects the pixels, so a mistake below the
 * context shows as well. Clips and drawing positions go through the translation first, while the
 * stored clip is in destination coordinates and never reaches past the image.
 */
#include "framework/graphics/Graphics.h"

#include "RecordingImage.h"
#include "framework/core/LazyTransform.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace Vorn
{
namespace
{

class GraphicsTest : public testing::Test
{
protected:
    // Declared before the context, which is given its address on construction; members are built
    // in the order they are declared.
    RecordingImage screen{100, 80};
    RecordingImage source{10, 8};
    Graphics g{&screen};
};

// A context made without an image falls back to a shared empty one, so drawing code needs no null
// check. The zero-sized clip leaves the two draws with nothing to do, and they pass simply by
// returning.
TEST_F(GraphicsTest, ContextWithoutDestinationDrawsIntoEmptyImage)
{
    Graphics none;
    EXPECT_EQ(none.destination, &EmptyImage());
    EXPECT_EQ(none.clip, Rect(0, 0, 0, 0));
    none.FillRectangle(0, 0, 10, 10);
    none.DrawImageAt(&source, 0, 0);
}

TEST_F(GraphicsTest, TranslationTruncatesTowardZero)
{
    g.translateX = 10.5f;
    EXPECT_EQ(g.TranslatedX(0), 10);
    // -20 + 10.5 is -9.5, which becomes -9; rounding down would give -10 and shift images left of
    // the origin by one pixel.
    EXPECT_EQ(g.TranslatedX(-20), -9);
    g.DrawImageAt(&source, 0, 0);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].dest, Rect(10, 0, 10, 8));
    g.DrawLineSegment(0, 0, 20, 0);
    // Lines keep the fraction of the translation, unlike images, which are placed at the whole
    // number 10.
    EXPECT_EQ(screen.calls.back().lines[0], 10.5);
}

TEST_F(GraphicsTest, ClipIsTranslatedAndBoundedByTheDestination)
{
    g.TranslateBy(5, 5);
    g.SetClip(-10, 0, 50, 200);
    // Moved by 5, the asked clip runs from -5 to 45 across and from 5 to 205 down. Cut to the 100
    // by 80 image, that leaves 0 to 45 and 5 to 80, so a width of 45 and a height of 75.
    EXPECT_EQ(g.clip, Rect(0, 5, 45, 75));
    // Narrowing translates its rectangle too and intersects it with the current clip, so it can
    // shrink the clip but not widen it as SetClip can.
    g.NarrowClip(0, 0, 10, 10);
    EXPECT_EQ(g.clip, Rect(5, 5, 10, 10));
    g.SaveState();
    g.SetClip(0, 0, 1, 1);
    g.RestoreState();
    EXPECT_EQ(g.clip, Rect(5, 5, 10, 10));
    // There is no saved state left at this point, and the extra call must leave the clip as it is.
    g.RestoreState();
    EXPECT_EQ(g.clip, Rect(5, 5, 10, 10));
    Graphics copy(g);
    copy.RestoreState();
    EXPECT_EQ(copy.clip, g.clip);
}

TEST_F(GraphicsTest, FillsSkipTransparentColourButLinesDoNot)
{
    // An alpha of 0 makes fills and outlines return before reaching the image. Lines have no such
    // shortcut and are still handed on.
    g.SetDrawColor(Color(1, 2, 3, 0));
    g.FillRectangle(0, 0, 5, 5);
    g.OutlineRectangle(0, 0, 5, 5);
    EXPECT_TRUE(screen.calls.empty());
    g.DrawLineSegment(0, 0, 5, 5);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].name, "line");
}

TEST_F(GraphicsTest, OutlineInsideTheClipIsOneCallElseFourClippedFills)
{
    // An outline wholly inside the clip goes to the image as a single call with its rectangle
    // unchanged.
    g.OutlineRectangle(0, 0, 10, 5);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].name, "outline");
    EXPECT_EQ(screen.calls[0].dest, Rect(0, 0, 10, 5));
    screen.calls.clear();
    // This one runs from 95 to 105 and the image ends at 100, so it is drawn as four fills.
    g.OutlineRectangle(95, 0, 10, 5);
    std::vector<Rect> fills;
    for (const auto& call : screen.calls)
    {
        EXPECT_EQ(call.name, "fill");
        fills.push_back(call.dest);
    }
    // The fills come in the order top, bottom, left, right. The bottom edge lies at y + height =
    // 5, and the left edge covers rows 1 to 4 so the corners are not painted twice. The right edge
    // at x = 105 is fully clipped and arrives as an empty rectangle.
    EXPECT_EQ(fills, (std::vector<Rect>{Rect(95, 0, 5, 1), Rect(95, 5, 5, 1), Rect(95, 1, 1, 4),
                                        Rect(0, 0, 0, 0)}));
    screen.calls.clear();
    // A negative width must not be passed on as a single outline call, even though the position
    // itself is inside the clip.
    g.OutlineRectangle(5, 5, -5, 3);
    for (const auto& call : screen.calls)
    {
        EXPECT_EQ(call.name, "fill");
    }
}

TEST_F(GraphicsTest, ClipLineCases)
{
    // Input end points, whether some part of the line survives, and the end points afterwards. The
    // output is left blank for rejected lines, as it is not compared.
    struct Case
    {
        double in[4];
        bool kept;
        double out[4];
    };
    // The clip covers pixels 0 to 19, so lines are cut at 19 and not at 20, and a line that starts
    // at x = 20 and goes right is already outside. The last case follows x + y = 15 and comes back
    // with its ends exchanged, so callers must not rely on their order.
    g.SetClip(0, 0, 20, 20);
    for (const Case& c : std::vector<Case>{
             {{-10, 5, 30, 5}, true, {0, 5, 19, 5}},
             {{5, 30, 5, -10}, true, {5, 0, 5, 19}},
             {{-10, -10, 30, 30}, true, {0, 0, 19, 19}},
             {{3, 4, 8, 9}, true, {3, 4, 8, 9}},
             {{-5, 3, -1, 9}, false, {}},
             {{20, 3, 25, 9}, false, {}},
             {{3, 20, 9, 30}, false, {}},
             {{-10, 25, 25, -10}, true, {15, 0, 0, 15}},
         })
    {
        // ClipLine changes its arguments in place, so it works on a copy and the case keeps its
        // input for the failure message.
        double p[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        ASSERT_EQ(g.ClipLine(p[0], p[1], p[2], p[3]), c.kept) << c.in[0] << "," << c.in[1];
        if (c.kept)
        {
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_DOUBLE_EQ(p[i], c.out[i]) << i;
            }
        }
    }
    // An empty clip has no pixel to keep, so even a single point at its corner is rejected.
    g.SetClip(0, 0, 0, 0);
    double p[4] = {0, 0, 0, 0};
    EXPECT_FALSE(g.ClipLine(p[0], p[1], p[2], p[3]));
}

TEST_F(GraphicsTest, ImagePlacementAndClipping)
{
    g.SetClip(0, 0, 50, 50);
    g.DrawImageAt(&source, -3, 45);
    // This part would end at column 2 + 9 = 11 of a source that is 10 wide. It is dropped whole,
    // not cut, so no call is recorded for it.
    g.DrawImagePart(&source, 5, 5, Rect(2, 1, 9, 4));
    g.DrawImagePart(&source, 5, 5, Rect(2, 1, 3, 4));
    g.DrawImageMirrored(&source, -3, 0, Rect(0, 0, 10, 8));
    g.DrawImagePart(&source, -2, 60, Rect(0, 0, 3, 3));
    ASSERT_EQ(screen.calls.size(), 3u);
    // Three columns hang out on the left and three rows below 50, leaving 7 by 5. The source
    // starts at column 3 so that the visible pixels stay where they belong.
    EXPECT_EQ(screen.calls[0].dest, Rect(0, 45, 7, 5));
    EXPECT_EQ(screen.calls[0].source, Rect(3, 0, 7, 5));
    EXPECT_EQ(screen.calls[1].source, Rect(2, 1, 3, 4));
    EXPECT_EQ(screen.calls[2].name, "mirrored");
    EXPECT_EQ(screen.calls[2].dest, Rect(0, 0, 7, 8));
    // Mirroring puts the source's right-hand columns on the left of the screen, so losing three
    // screen columns there removes source columns 7 to 9 and keeps 0 to 6.
    EXPECT_EQ(screen.calls[2].source, Rect(0, 0, 7, 8));
}

TEST_F(GraphicsTest, ImageColourFollowsTintFlag)
{
    g.SetDrawColor(Color(10, 20, 30, 40));
    g.DrawImageAt(&source, 0, 0);
    g.SetTintImages(true);
    g.DrawImageAt(&source, 0, 0);
    // Without the flag an image is drawn in its own colours, passed on as white; the draw colour,
    // alpha included, applies only once tinting is on.
    EXPECT_EQ(screen.calls[0].color, Color::White);
    EXPECT_EQ(screen.calls[1].color, Color(10, 20, 30, 40));
}

TEST_F(GraphicsTest, NinePatchTiles)
{
    // A 9 by 9 patch splits into cells of 3 by 3, which makes the tile positions easy to work out.
    RecordingImage patch(9, 9);
    g.DrawNinePatch(&patch, Rect(0, 0, 31, 31));
    std::vector<Rect> corners;
    std::vector<int32_t> topTiles;
    int centre = 0;
    for (const auto& call : screen.calls)
    {
        // Corner cells are recognised by their source alone: a full 3 by 3 cell that is in neither
        // the middle column nor the middle row.
        if (call.source.width == 3 && call.source.height == 3 && call.source.x != 3 &&
            call.source.y != 3)
        {
            corners.push_back(call.dest);
        }
        if (call.source.x == 3 && call.source.y == 0)
        {
            topTiles.push_back(call.dest.x);
            // The space between the corners is 31 - 6 = 25 wide. Eight tiles of 3 fill 24 of it,
            // so the ninth, at x = 27, is cut to one column.
            EXPECT_EQ(call.dest.width, call.dest.x == 27 ? 1 : 3);
        }
        centre += call.source.x == 3 && call.source.y == 3;
    }
    EXPECT_EQ(corners, (std::vector<Rect>{Rect(0, 0, 3, 3), Rect(28, 0, 3, 3), Rect(0, 28, 3, 3),
                                          Rect(28, 28, 3, 3)}));
    EXPECT_EQ(topTiles, (std::vector<int32_t>{3, 6, 9, 12, 15, 18, 21, 24, 27}));
    // The middle is tiled the same way in both directions, giving 9 times 9 tiles.
    EXPECT_EQ(centre, 81);
}

TEST_F(GraphicsTest, TransformDispatch)
{
    // A way to prepare the transform, which entry point to use, and the kind of image call
    // expected. A destination of zero width means the position is not compared.
    struct Case
    {
        std::function<void(LazyTransform&)> make;
        bool floatPath;
        std::string call;
        Rect dest;
    };
    // The given point (30, 30) is the centre of the drawn image, so a 10 by 8 source lands at (25,
    // 26) and at double size at (20, 22). The simplest call that can express the transform is
    // expected: plain, mirrored, stretched, rotated, and a matrix only when one was forced.
    for (const Case& c :
         std::vector<Case>{
             {[](LazyTransform&) {}, false, "at", Rect(25, 26, 10, 8)},
             {[](LazyTransform&) {}, true, "float", {}},
             {[](LazyTransform& t) { t.RotateRadians(0.5f); }, false, "rotated", {}},
             {[](LazyTransform& t) { t.MakeFullMatrix(); }, false, "matrix", {}},
             {[](LazyTransform& t) { t.Scale(-1, 1); }, false, "mirrored", Rect(25, 26, 10, 8)},
             {[](LazyTransform& t) { t.Scale(2, 2); }, false, "stretched", Rect(20, 22, 20, 16)},
             {[](LazyTransform& t)
              {
                  t.Scale(-1, 1);
                  t.Scale(2, 1);
              },
              false, "stretched-mirrored", Rect(20, 26, 20, 8)},
         })
    {
        screen.calls.clear();
        LazyTransform t;
        c.make(t);
        if (c.floatPath)
        {
            g.DrawImageTransformedAtFloat(&source, t, 30, 30);
        }
        else
        {
            g.DrawImageTransformed(&source, t, 30, 30);
        }
        ASSERT_EQ(screen.calls.size(), 1u) << c.call;
        EXPECT_EQ(screen.calls[0].name, c.call);
        if (c.dest.width != 0)
        {
            EXPECT_EQ(screen.calls[0].dest, c.dest) << c.call;
        }
    }
}

TEST_F(GraphicsTest, CutSourceMovesTheDestinationToMatch)
{
    // The part starts 2 columns and 3 rows before the image, so 4 by 3 pixels remain. The
    // destination moves from (10, 10) to (12, 13) to keep those pixels in place.
    g.DrawImagePart(&source, 10, 10, Rect(-2, -3, 6, 6));
    g.DrawImageMirrored(&source, 10, 10, Rect(-2, -3, 6, 6));
    g.DrawImagePartAtFloat(&source, 10.5f, 10, Rect(-2, -3, 6, 6));
    const Rect part(-2, -3, 6, 6);
    g.DrawImageRotatedAtFloat(&source, 10, 10, 3, 3, 1.0, &part);
    g.DrawImagePartScaled(&source, Rect(0, 0, 40, 24), Rect(-10, 0, 20, 8));
    g.DrawImagePartScaledMirrored(&source, Rect(0, 0, 40, 24), Rect(-10, 0, 20, 8), true);
    ASSERT_EQ(screen.calls.size(), 6u);
    EXPECT_EQ(screen.calls[0].dest, Rect(12, 13, 4, 3));
    EXPECT_EQ(screen.calls[0].source, Rect(0, 0, 4, 3));
    // In a mirrored draw the missing left columns would have appeared on the right, so x stays at
    // 10 and only the width shrinks.
    EXPECT_EQ(screen.calls[1].dest, Rect(10, 13, 4, 3));
    EXPECT_EQ(screen.calls[2].x, 12.5f);
    EXPECT_EQ(screen.calls[2].y, 13.0f);
    EXPECT_EQ(screen.calls[3].x, 12.0f);
    // The rotation centre is measured from the part's corner. As the corner moves by (2, 3), the
    // centre goes from (3, 3) to (1, 0) and the picture turns about the same point.
    EXPECT_EQ(screen.calls[3].centerX, 1.0f);
    EXPECT_EQ(screen.calls[3].centerY, 0.0f);
    // The 20 source columns are stretched to 40, so the 10 missing ones take up 20 on screen, and
    // the drawn half starts at 20. In the mirrored call the same half lies on the left instead.
    EXPECT_EQ(screen.calls[4].dest, Rect(20, 0, 20, 24));
    EXPECT_EQ(screen.calls[4].source, Rect(0, 0, 10, 8));
    EXPECT_EQ(screen.calls[5].dest, Rect(0, 0, 20, 24));
}

TEST_F(GraphicsTest, MatrixOfACutSourceKeepsPointsInPlace)
{
    Matrix3x3 m;
    m.SetIdentity();
    m.m00 = 2;
    g.DrawImageWithMatrix(&source, m, Rect(-4, 0, 14, 8), 0, 0);
    ASSERT_EQ(screen.calls.size(), 1u);
    // Four of the 14 columns lie before the image, which leaves exactly its 10 columns.
    EXPECT_EQ(screen.calls[0].source, Rect(0, 0, 10, 8));
    // The kept part's centre (5) was 2 right of the whole's centre (3).
    EXPECT_EQ(screen.calls[0].matrix.m02, 4.0f);
}

TEST_F(GraphicsTest, BadSourceRectanglesNeverReachOutside)
{
    // Covers negative origins and sizes, parts that run past the right or bottom edge, and values
    // whose sum overflows 32 bits, such as INT_MAX + INT_MAX. The last one has 102 - 100 = 2
    // usable columns.
    const std::vector<Rect> bad{
        Rect(-5, 0, 4, 4),
        Rect(0, -5, 4, 4),
        Rect(0, 0, -4, 4),
        Rect(0, 0, 4, -4),
        Rect(8, 0, 6, 4),
        Rect(0, 6, 4, 6),
        Rect(INT_MAX, 0, INT_MAX, 4),
        Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
        Rect(-3, -3, 20, 20),
        Rect(5, 5, INT_MAX, 1),
        Rect(-100, 2, 102, 3),
    };
    // One entry for each way of drawing part of an image, with mirroring, scaling, rotation or a
    // matrix, so that a new drawing method can be covered by adding a line.
    const std::vector<std::function<void(const Rect&)>> calls{
        [&](const Rect& r) { g.DrawImagePart(&source, 3, 3, r); },
        [&](const Rect& r) { g.DrawImageMirrored(&source, -2, 3, r); },
        [&](const Rect& r) { g.DrawImagePartScaled(&source, Rect(0, 0, 50, 50), r); },
        [&](const Rect& r) { g.DrawImagePartScaledMirrored(&source, Rect(0, 0, 50, 50), r, true); },
        [&](const Rect& r) { g.DrawImagePartAtFloat(&source, 1.5f, 2.0f, r); },
        [&](const Rect& r) { g.DrawImageRotated(&source, 5, 5, 0.3, &r); },
        [&](const Rect& r) { g.DrawImageRotatedAtFloat(&source, 5, 5, 1, 1, 0.3, &r); },
        [&](const Rect& r)
        {
            Matrix3x3 m;
            m.SetIdentity();
            g.DrawImageWithMatrix(&source, m, r, 5, 5);
        },
        [&](const Rect& r)
        {
            LazyTransform t;
            t.Scale(-3, 2);
            g.DrawImagePartTransformed(&source, t, r, 20, 20);
        },
        [&](const Rect& r)
        {
            LazyTransform t;
            g.DrawImagePartTransformedAtFloat(&source, t, r, 20, 20);
        },
        [&](const Rect& r) { g.DrawNinePatchPart(&source, Rect(0, 0, 40, 40), r); },
    };
    g.SetClip(2, 2, 60, 60);
    const Rect inSource(0, 0, source.width, source.height);
    for (size_t k = 0; k < calls.size(); ++k)
    {
        for (const Rect& r : bad)
        {
            screen.calls.clear();
            calls[k](r);
            // Drawing nothing is an acceptable answer to such a rectangle, so the checks apply
            // only to calls that were made.
            for (const auto& call : screen.calls)
            {
                const auto where = testing::Message() << "call " << k << " rect " << r.x << ","
                                                      << r.y << "," << r.width << "," << r.height;
                EXPECT_GT(call.source.width, 0) << where;
                EXPECT_GT(call.source.height, 0) << where;
                // Intersecting with the full image changes nothing exactly when the rectangle
                // already lies inside it.
                EXPECT_EQ(call.source.Intersection(inSource), call.source) << where;
                // These two kinds of call receive a destination that is already cut, so it must
                // lie within the clip. The others are handed the clip itself and leave the cutting
                // to the image.
                if (call.name == "at" || call.name == "mirrored")
                {
                    EXPECT_EQ(call.dest.Intersection(g.clip), call.dest) << where;
                }
                else
                {
                    EXPECT_EQ(call.clip, g.clip) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace Vorn

namespace Vorn
{
namespace
{

std::unique_ptr<MemoryImage> Filled(int32_t w, int32_t h, uint32_t pixel)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->Allocate(w, h);
    uint32_t* pixels = image->ArgbPixels();
    std::fill(pixels, pixels + image->PixelCount(), pixel);
    // The pixels were written through a raw pointer, so the image has to be told that its contents
    // changed.
    image->MarkPixelsChanged();
    return image;
}

TEST(GraphicsPixelTest, BadSourceRectanglesDrawNothingOutsideTheClip)
{
    // Source and background differ clearly and are both opaque, so one stray pixel is enough to
    // fail the comparison.
    constexpr uint32_t kBackground = 0xFF102030u;
    auto source = Filled(10, 8, 0xFFFFFFFFu);
    const std::vector<Rect> bad{
        Rect(-5, -5, 12, 12),    Rect(0, 0, -4, 4),
        Rect(6, 0, 8, 4),        Rect(0, 5, 4, 9),
        Rect(INT_MIN, 0, -1, 4), Rect(-100, -100, 300, 300),
        Rect(9, 7, 5, 5),        Rect(2, 2, INT_MAX, INT_MAX),
    };
    const Rect clip(5, 5, 20, 20);
    using Call = std::function<void(Graphics&, const Rect&)>;
    // Positions and sizes are chosen so that drawing presses against the clip: some start above
    // and left of it at (3, 3), others run past its lower right or cover the whole screen.
    const std::vector<Call> calls{
        [&](Graphics& g, const Rect& r) { g.DrawImagePart(source.get(), 3, 3, r); },
        [&](Graphics& g, const Rect& r) { g.DrawImageMirrored(source.get(), 20, 20, r); },
        [&](Graphics& g, const Rect& r)
        { g.DrawImagePartScaled(source.get(), Rect(0, 0, 40, 40), r); },
        [&](Graphics& g, const Rect& r) { g.DrawImagePartAtFloat(source.get(), 2.5f, 3.5f, r); },
        [&](Graphics& g, const Rect& r)
        { g.DrawImageRotatedAtFloat(source.get(), 10, 10, 2, 2, 0.7, &r); },
        [&](Graphics& g, const Rect& r)
        {
            Matrix3x3 m;
            m.SetIdentity();
            m.m00 = 3;
            g.DrawImageWithMatrix(source.get(), m, r, 15, 15);
        },
        [&](Graphics& g, const Rect& r)
        { g.DrawNinePatchPart(source.get(), Rect(0, 0, 30, 30), r); },
    };
    for (size_t k = 0; k < calls.size(); ++k)
    {
        for (const Rect& r : bad)
        {
            // A new screen is made for each pair, so a stray pixel is reported for the call and
            // rectangle that caused it.
            auto screen = Filled(30, 30, kBackground);
            Graphics g(screen.get());
            g.SetClip(clip);
            calls[k](g, r);
            const uint32_t* pixels = screen->ArgbPixels();
            for (int32_t y = 0; y < 30; ++y)
            {
                for (int32_t x = 0; x < 30; ++x)
                {
                    if (!clip.Contains(x, y))
                    {
                        // Rows are stored without gaps, so the pixel index is y times the width of
                        // 30, plus x. An assertion is used because one wrong pixel usually means
                        // many.
                        ASSERT_EQ(pixels[y * 30 + x], kBackground)
                            << "call " << k << " at " << x << "," << y << " rect " << r.x << ","
                            << r.y << "," << r.width << "," << r.height;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace Vorn
