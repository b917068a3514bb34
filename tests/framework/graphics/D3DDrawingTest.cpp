/*
 * Draws through Graphics, the screen image and D3DInterface onto a fake device that records what
 * reaches it, then compares the recorded vertices, indices, textures, blends and targets with
 * numbers worked out by hand. A drawing call on the screen image goes by way of the display's
 * D3DInterface to the device, and Present then puts the frame and the cursor on the screen. The
 * fixture starts a 200 x 150 display in 3-D mode for the tests. Several tests share one recording
 * between steps, so they clear it before the step they measure. Texture limits and the error state
 * are static members of D3DInterface, while the frame state belongs to the display.
 */
#include "DisplayTestHost.h"
#include "FakeDevice3D.h"

#include "framework/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Vorn
{
namespace
{

using Platform::Blend3D;
using Platform::Target3D;
using Platform::Vertex3D;

class Drawing3D : public ::testing::Test
{
protected:
    // The size and is3D are set before Start, because the kind of screen image is settled there.
    // The two pointers are fetched afterwards and are borrowed from the display, so a test that
    // starts the display again must ask for the screen image anew.
    void SetUp() override
    {
        host.options.width = 200;
        host.options.height = 150;
        host.display.is3D = true;
        ASSERT_EQ(host.Start(Platform::PixelFormat::Xrgb8888()), DisplayInitResult::Ok);
        screen = host.display.ScreenImage();
        d3d = host.display.d3d.get();
    }

    // Declared before the host, which keeps its address: members are destroyed in reverse order,
    // so the device outlives the display that draws on it.
    FakeDevice3D device;
    DisplayTestHost host{&device};
    DDImage* screen = nullptr;
    D3DInterface* d3d = nullptr;
};

TEST_F(Drawing3D, PiecesOfABlitMeetExactly)
{
    // Pieces of at most 64 x 64 cut the 100 x 100 image into two columns and two rows, 64 + 36
    // pixels each way. That makes four quads.
    D3DInterface::limits = TextureLimits::FromDevice(1, 1, 64, 64, 0, 1);
    auto image = host.MakeFilled(100, 100, 0xFF336699);
    Graphics(screen).DrawImageAt(image.get(), 10, 20);
    ASSERT_EQ(device.TriangleDraws(), 4u);
    // Each quad starts half a pixel before its first pixel; the second column at 10 + 64.
    const float lefts[4] = {9.5f, 73.5f, 9.5f, 73.5f};
    const float tops[4] = {19.5f, 19.5f, 83.5f, 83.5f};
    for (size_t i = 0; i < 4; ++i)
    {
        const std::vector<Vertex3D>& quad = device.draws[i].vertices;
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_FLOAT_EQ(quad[0].x, lefts[i]) << i;
        EXPECT_FLOAT_EQ(quad[0].y, tops[i]) << i;
        EXPECT_EQ(quad[0].color, 0xFFFFFFFFu);
        // Two triangles that share the edge from corner 1 to corner 2. Corner 0 is the top left
        // and corner 3 the bottom right.
        EXPECT_EQ(device.draws[i].indices, (std::vector<int32_t>{0, 1, 2, 1, 2, 3}));
    }
    // The right edge of the first quad, 10 + 64 - 0.5, is the very number that starts the second,
    // so there is neither a gap nor an overlap. The second column fills 36 of its texture's 64
    // texels, hence u ends at 36/64.
    EXPECT_FLOAT_EQ(device.draws[0].vertices[3].x, 73.5f);
    EXPECT_FLOAT_EQ(device.draws[1].vertices[3].u, 36.0f / 64.0f);
}

TEST_F(Drawing3D, RotatedPiecesAreClippedOnlyWhereTheyCrossTheClip)
{
    auto image = host.MakeFilled(20, 20, 0xFF336699);
    enum Drawn
    {
        Strip,
        ClippedFan,
        Nothing,
    };
    struct Case
    {
        int32_t x;
        Drawn drawn;
    };
    // A turned 20 x 20 picture stays within about 28 pixels of whatever point inside it is the
    // pivot. At x = 60 it is therefore wholly on the screen, at -10 it can cross the left edge,
    // and at -100 it cannot reach the screen.
    const Case cases[] = {{60, Strip}, {-10, ClippedFan}, {-100, Nothing}};
    const std::vector<int32_t> strip = {0, 1, 2, 1, 2, 3};
    for (const Case& c : cases)
    {
        device.draws.clear();
        Graphics g(screen);
        g.DrawImageRotated(image.get(), c.x, 40, 0.5);
        if (c.drawn == Nothing)
        {
            EXPECT_EQ(device.TriangleDraws(), 0u) << c.x;
            continue;
        }
        ASSERT_EQ(device.TriangleDraws(), 1u) << c.x;
        // Compares two truths: the index list is the plain strip exactly when the case expects no
        // clipping. A clipped piece is still one draw, but with other indices.
        EXPECT_EQ(device.draws[0].indices == strip, c.drawn == Strip) << c.x;
        EXPECT_TRUE(device.draws[0].linear);
        // After clipping no corner may lie left of the screen, which matters for the case at -10.
        for (const Vertex3D& v : device.draws[0].vertices)
            EXPECT_GE(v.x, 0.0f) << c.x;
    }
}

TEST_F(Drawing3D, TriangleListsGoInBatchesOfAHundred)
{
    auto image = host.MakeFilled(32, 32, 0xFF336699);
    // The 750 vertices are identical, so the triangles have no area. They must still be passed on,
    // since what counts here is how 250 triangles are split: 100, 100 and 50, with three indices
    // to a triangle.
    std::vector<TexturedVertex> triangles(3 * 250, TexturedVertex{10, 10, 0.5f, 0.5f, 0});
    d3d->DrawTexturedTriangles(triangles.data(), 250, Color::White, BlendMode::Normal, image.get(),
                               0, 0, false);
    ASSERT_EQ(device.TriangleDraws(), 3u);
    EXPECT_EQ(device.draws[0].indices.size(), 300u);
    EXPECT_EQ(device.draws[1].indices.size(), 300u);
    EXPECT_EQ(device.draws[2].indices.size(), 150u);
}

TEST_F(Drawing3D, TrianglesAcrossPiecesAreCutAlongTheGrid)
{
    // The 128 x 64 image becomes two 64 x 64 pieces side by side, and the triangle spans both. It
    // has to be cut at x = 64 and sent as one draw for each texture.
    D3DInterface::limits = TextureLimits::FromDevice(1, 1, 64, 64, 0, 1);
    auto image = host.MakeFilled(128, 64, 0xFF336699);
    const TexturedVertex triangle[3] = {
        {0, 0, 0, 0, 0}, {128, 0, 1, 0, 0}, {0, 64, 0, 1, 0xFF0000FF}};
    Graphics(screen).DrawTexturedTriangles(image.get(), triangle, 1);
    ASSERT_EQ(device.TriangleDraws(), 2u);
    EXPECT_NE(device.draws[0].texture, device.draws[1].texture);
    // The caller's u runs from 0 to 1 over the whole image. Once cut, it must be turned into the u
    // of the single piece: image u = 0.5 is the right end of the first texture and the left end of
    // the second. Values outside 0 to 1 would mean that this step was missed.
    for (const FakeDevice3D::Draw& draw : device.draws)
        for (const Vertex3D& v : draw.vertices)
        {
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
        }
}

TEST_F(Drawing3D, LinesFillsAndPolygons)
{
    Graphics g(screen);
    g.SetDrawColor(Color(255, 0, 0));
    g.DrawLineSegment(0, 0, 10, 0);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_TRUE(device.draws[0].lines);
    EXPECT_EQ(device.draws[0].vertices.size(), 2u);
    // A line's end point keeps its whole coordinate, unlike the corners of a rectangle below.
    EXPECT_FLOAT_EQ(device.draws[0].vertices[1].x, 10.0f);

    device.draws.clear();
    g.FillRectangle(5, 6, 7, 8);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].texture, nullptr);
    // Rectangles are moved by half a pixel like images: the left edge is 5 - 0.5 and the bottom
    // edge 6 + 8 - 0.5. No texture is bound, so the colour comes from the vertices alone.
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].x, 4.5f);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[3].y, 13.5f);
    EXPECT_EQ(device.draws[0].vertices[0].color, 0xFFFF0000u);

    device.draws.clear();
    // Points on a circle of radius 20. The last angle, 299 x 0.021 = 6.279, stops just short of a
    // full turn. Neighbours are only 0.42 pixels apart, so after cutting to whole pixels many of
    // them coincide.
    std::vector<PolygonPoint> points(300);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = PolygonPoint{int32_t(50 + 20 * std::cos(i * 0.021)),
                                 int32_t(50 + 20 * std::sin(i * 0.021))};
    // Two points enclose no area. The call still returns true, so the request counts as handled
    // although nothing reaches the device.
    EXPECT_TRUE(screen->FillPolygonAccelerated(points.data(), 2, Rect(0, 0, 200, 150), Color::White,
                                               BlendMode::Normal, 0, 0, 0));
    EXPECT_TRUE(device.draws.empty());
    d3d->FillPolygon(Color::White, points.data(), 300, nullptr, BlendMode::Normal, 1, 2);
    // The polygon goes out in one draw, with coinciding points kept: 300 vertices make 300 - 2 =
    // 298 triangles.
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertices.size(), 300u);
    EXPECT_EQ(device.draws[0].indices.size(), 3u * 298u);
}

TEST_F(Drawing3D, EveryModeButNormalAdds)
{
    // The cast value 7 is neither of the two modes named beside it. It must fall to additive
    // blending and not to normal.
    for (const BlendMode mode : {BlendMode::Normal, BlendMode::Additive, BlendMode(7)})
    {
        device.draws.clear();
        screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, mode);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].blend,
                  mode == BlendMode::Normal ? Blend3D::Normal : Blend3D::Additive);
    }
}

TEST_F(Drawing3D, FailedCallSwitchesToSoftwareAtTheNextPresent)
{
    device.drawResult = Platform::Device3DResult::Generic;
    screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    // The message joins the failed step and the result's name. It is both kept in D3DInterface and
    // reported to the host, once.
    EXPECT_EQ(D3DInterface::lastError, "DrawPrimitive (Rect): GENERIC");
    EXPECT_EQ(host.runtimeErrors, (std::vector<std::string>{"DrawPrimitive (Rect): GENERIC"}));
    // The half-drawn frame is not shown.
    EXPECT_FALSE(host.display.Present());
    EXPECT_FALSE(host.display.is3D);
    EXPECT_EQ(device.presents, 0);
    // Present only drops the 3-D mode. The caller has to start the display again to get a software
    // screen, and from then on frames are presented as usual.
    ASSERT_EQ(host.display.StartDisplay(1, true), DisplayInitResult::Ok);
    EXPECT_FALSE(host.display.ScreenImage()->Is3DScreenImage());
    EXPECT_TRUE(host.display.Present());
}

TEST_F(Drawing3D, NothingIsDrawnWhileMinimisedOrWhenTheFrameCannotBeTarget)
{
    host.minimised = true;
    screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    EXPECT_TRUE(device.draws.empty());
    host.minimised = false;
    // The window is visible again, so what stops this draw is the refused frame target alone. The
    // refusal is remembered in targetFailed.
    device.targetResult = Platform::Device3DResult::Generic;
    screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_TRUE(D3DInterface::targetFailed);
    device.targetResult = Platform::Device3DResult::Ok;
    screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    // The flag is not final: the next draw tries the target again, and success clears it.
    EXPECT_FALSE(D3DInterface::targetFailed);
}

TEST_F(Drawing3D, PresentShowsTheFrameThenTheCursorOnTheScreen)
{
    auto cursor = host.MakeFilled(16, 16, 0xFF00FF00);
    host.display.ChangeCursorImage(cursor.get());
    host.display.SetPendingCursor(2, 3);
    screen->FillRectangle(Rect(0, 0, 4, 4), Color::White, BlendMode::Normal);
    // Forgets the fill above, so that what is recorded from here on comes from Present itself.
    device.targets.clear();
    device.draws.clear();
    ASSERT_TRUE(host.display.Present());
    EXPECT_EQ(device.presents, 1);
    // Present turns to the screen and afterwards back to the frame, so that later drawing lands in
    // the frame again.
    EXPECT_EQ(device.targets, (std::vector<Target3D>{Target3D::Screen, Target3D::Frame}));
    // The cursor's hot spot is its centre; what lies left of and above the picture is cut.
    ASSERT_EQ(device.TriangleDraws(), 1u);
    // The 16 x 16 cursor at (2, 3) starts at (2 - 8, 3 - 8) = (-6, -5). Six columns and five rows
    // are cut, which moves the texture's start to 6/16 and 5/16, and the left edge becomes 0 less
    // the usual half pixel.
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].x, -0.5f);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].u, 6.0f / 16.0f);
    EXPECT_FLOAT_EQ(device.draws[0].vertices[0].v, 5.0f / 16.0f);
    // A move between frames shows the frame again with the cursor at its new place.
    host.display.MoveCursor(50, 60);
    EXPECT_TRUE(host.display.ShowCursorMove());
    EXPECT_EQ(device.presents, 2);
}

// Each case draws a frame after one that was presented and tells whether it is presented.
TEST_F(Drawing3D, AFrameThatRepeatsTheOneShownIsNotPresentedAgain)
{
    auto image = host.MakeFilled(8, 8, 0xFF336699);
    auto cursor = host.MakeFilled(4, 4, 0xFF00FF00);
    host.display.ChangeCursorImage(cursor.get());
    host.display.SetPendingCursor(40, 30);
    // The fill covers the whole screen first, so a frame depends on x and the image's pixels and
    // not on what was drawn before.
    const auto draw = [&](int x)
    {
        screen->FillRectangle(Rect(0, 0, 200, 150), Color(0, 0, 128), BlendMode::Normal);
        Graphics(screen).DrawImageAt(image.get(), x, 20);
    };
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool presented;
    };
    const Case cases[] = {
        {"the same calls", [&] { draw(10); }, false},
        {"an image drawn elsewhere", [&] { draw(11); }, true},
        {"new pixels in an image",
         [&]
         {
             image->ReplacePixels(std::vector<uint32_t>(64, 0xFF996633).data(), 8, 8, true);
             draw(10);
         },
         true},
        {"the cursor moved",
         [&]
         {
             host.display.SetPendingCursor(41, 30);
             draw(10);
         },
         true},
        {"the window lost its picture",
         [&]
         {
             host.display.PictureLost();
             draw(10);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Changes made by one case, such as the new pixels or the cursor at 41, last into the
        // next. Presenting the same frame twice first makes it the one shown, whatever the case
        // before left behind.
        draw(10);
        ASSERT_TRUE(host.display.Present());
        draw(10);
        ASSERT_TRUE(host.display.Present());
        const int presents = device.presents;
        c.change();
        // Present returns true for a skipped frame too. Whether the picture really went out is
        // told by framePresented and by the device's count.
        ASSERT_TRUE(host.display.Present());
        EXPECT_EQ(host.display.framePresented, c.presented);
        EXPECT_EQ(device.presents, presents + (c.presented ? 1 : 0));
    }
}

TEST_F(Drawing3D, ContextKnowsTheAcceleratedScreen)
{
    // The flag follows the image a context draws on: true for the accelerated screen, false for an
    // image in memory and for a context without an image, even while the display is in 3-D mode.
    EXPECT_TRUE(Graphics(screen).is3DScreen);
    auto image = host.MakeFilled(4, 4, 0xFF000000);
    EXPECT_FALSE(Graphics(image.get()).is3DScreen);
    EXPECT_FALSE(Graphics().is3DScreen);
}

} // namespace
} // namespace Vorn
