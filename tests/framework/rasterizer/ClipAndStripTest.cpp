/*
 * Checks how a triangle is cut to a rectangle and how a strip of vertices becomes filled pixels.
 * The first tests call the clipper directly and compare vertex counts, pointers and interpolated
 * fields; the later ones go through TriangleStripRasterizer::Draw and look at the canvas. Coverage
 * is counted with half-transparent white, so a missing pixel changes the count and a doubled one
 * changes the colour. InitRasterizerTable runs before anything is drawn, and before any thread
 * starts.
 */
#include "framework/rasterizer/TriangleClipper.h"
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

constexpr TriangleClipper::Bounds Square{0, 99, 0, 99};

TexturedVertex P(float x, float y)
{
    return {x, y, 0, 0, 0};
}

struct ClipCase
{
    const char* what;
    TexturedVertex a, b, c;
    int vertices;
};

TEST(ClipAndStripTest, ClippedPolygonSizes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A corner cut off by one edge is replaced by two intersections, hence 4. In the four-edge
    // case the side from (-50, 50) to (50, -50) runs exactly through the corner (0, 0), so the
    // shape has six distinct corners and the seventh entry repeats that one. Comparisons with NaN
    // are false, so such a vertex passes the clipper; the strip test below shows the triangle
    // being dropped when drawn.
    const ClipCase cases[] = {
        {"inside", P(10, 10), P(50, 20), P(20, 60), 3},
        {"one vertex beyond an edge", P(-10, 10), P(50, 20), P(20, 60), 4},
        {"two beyond the same edge", P(-10, 10), P(50, 20), P(-20, 60), 3},
        {"crossing all four edges", P(-50, 50), P(50, -50), P(140, 140), 7},
        {"wholly outside", P(-10, 10), P(-50, 20), P(-20, 60), 0},
        {"not a number is never outside", P(nan, 10), P(50, 20), P(20, 60), 3},
    };
    for (const ClipCase& c : cases)
    {
        TriangleClipper clipper;
        TriangleClipper::VertexList out;
        EXPECT_EQ(clipper.ClipTriangleToRect(c.a, c.b, c.c, out, Square), c.vertices) << c.what;
        if (c.vertices > 0)
        {
            // The list is closed by a null pointer right after the last vertex.
            EXPECT_EQ(out[c.vertices], nullptr) << c.what;
        }
    }
}

TEST(ClipAndStripTest, VerticesInsideOrOnABoundAreKeptAsThey)
{
    // x = 0 and y = 99 lie exactly on the bounds, which count as inside. The checks compare
    // addresses, not values: a kept vertex is passed on by pointer, so it must outlive the list.
    const TexturedVertex a{0, 10, 0.25f, 0.5f, 0x11223344}, b = P(50, 20), c = P(20, 99);
    TriangleClipper clipper;
    TriangleClipper::VertexList out;
    ASSERT_EQ(clipper.ClipTriangleToRect(a, b, c, out, Square), 3);
    EXPECT_EQ(out[0], &a);
    EXPECT_EQ(out[1], &b);
    EXPECT_EQ(out[2], &c);
}

TEST(ClipAndStripTest, IntersectionInterpolatesEveryField)
{
    const TexturedVertex outside{-10, 0, 0, 1, 0xFF000000}, inside{10, 20, 1, 0, 0x00FF8040};
    TriangleClipper clipper;
    // The edge reaches x = 0 halfway, at (0 + 10) / 20 = 0.5, so every field is the mean of both
    // ends. Colour is mixed per channel with the fraction dropped: alpha 255 to 0 gives 127.5,
    // stored as 0x7F, and green 0 to 0x80 gives 0x40.
    const TexturedVertex& p = clipper.LerpVertexAtX(outside, inside, 0);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_FLOAT_EQ(p.u, 0.5f);
    EXPECT_FLOAT_EQ(p.v, 0.5f);
    EXPECT_EQ(p.color, 0x7F7F4020u);
}

// Untextured, vertex alpha 128 over black: a pixel drawn once is Once, twice
// something else.
constexpr uint32_t HalfWhite = 0x80FFFFFF;
constexpr uint32_t Once = 0xFF7F7F7F;

TexturedVertex At(float x, float y)
{
    return {x, y, 0, 0, HalfWhite};
}

// Only ever sets *other, never clears it, so the caller has to start it at false.
int CountOnce(const RasterCanvas& canvas, bool* other)
{
    int once = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
        {
            const uint32_t p = canvas.At(x, y);
            once += p == Once;
            *other |= p != Once && p != 0xFF000000;
        }
    return once;
}

// Draws the strip without a texture and with a neutral global colour, and returns the number of
// pixels covered once. A doubled pixel fails the test here, whatever count the caller expects.
int DrawStrip(const std::vector<TexturedVertex>& strip, const Rect& clip, int size = 24)
{
    InitRasterizerTable();
    RasterCanvas canvas(F::Rgb888, size, size, 0, 0xFF000000);
    TriangleStripRasterizer::Draw(clip, Color(255, 255, 255, 255), strip.data(),
                                  static_cast<int>(strip.size()), nullptr, canvas.Target(), false,
                                  true);
    bool other = false;
    const int once = CountOnce(canvas, &other);
    EXPECT_FALSE(other) << "a pixel drawn twice";
    return once;
}

TEST(ClipAndStripTest, StripTakesAlternateWindingsAndCounts)
{
    const Rect clip(0, 0, 24, 24);
    const std::vector<TexturedVertex> strip{At(0, 0), At(8, 0), At(0, 8), At(8, 8), At(0, 16)};
    for (size_t n : {0, 1, 2})
        EXPECT_EQ(DrawStrip({strip.begin(), strip.begin() + n}, clip), 0);
    // Rows of 8, 7, down to 1 pixel make 36. The fourth vertex adds the other 28 of the 8x8
    // square, and the fifth starts a new triangle of 36 below it.
    EXPECT_EQ(DrawStrip({strip.begin(), strip.begin() + 3}, clip), 36);
    EXPECT_EQ(DrawStrip({strip.begin(), strip.begin() + 4}, clip), 64);
    EXPECT_EQ(DrawStrip(strip, clip), 64 + 36);
}

// One bad vertex must cost only the triangles that use it. V0 belongs to the first triangle alone,
// so 64 - 36 = 28 pixels remain, whether x or y is the bad coordinate.
TEST(ClipAndStripTest, TriangleWithANonFiniteCoordinateIsDropped)
{
    const Rect clip(0, 0, 24, 24);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
    {
        // (V0, V1, V2) is dropped, (V1, V3, V2) still drawn.
        EXPECT_EQ(DrawStrip({At(bad, 0), At(8, 0), At(0, 8), At(8, 8)}, clip), 28);
        EXPECT_EQ(DrawStrip({At(0, bad), At(8, 0), At(0, 8), At(8, 8)}, clip), 28);
    }
}

// The triangle reaches past the clip rectangle on all sides, so the count shows the clip's own
// edges: a 100 pixel wide clip fills columns 0 to 98. A width of 10 and height of 12 likewise give
// 9 * 11.
TEST(ClipAndStripTest, CoveringTriangleLeavesTheLastColumnAndRow)
{
    EXPECT_EQ(DrawStrip({At(-50, -50), At(250, -50), At(-50, 250)}, Rect(0, 0, 100, 100), 100),
              99 * 99);
    EXPECT_EQ(DrawStrip({At(-50, -50), At(250, -50), At(-50, 250)}, Rect(3, 4, 10, 12), 24),
              9 * 11);
    // An empty or negative extent draws nothing.
    EXPECT_EQ(DrawStrip({At(-50, -50), At(250, -50), At(-50, 250)}, Rect(3, 4, 0, 12), 24), 0);
    EXPECT_EQ(DrawStrip({At(-50, -50), At(250, -50), At(-50, 250)}, Rect(3, 4, 10, -2), 24), 0);
}

// Texture coordinates far beyond 16.16 are held at its ends: row 32767 for a huge
// v, row 32768 (the logical shift of the most negative value) for a huge negative one.
TEST(ClipAndStripTest, TextureCoordinatesSaturate)
{
    InitRasterizerTable();
    // One texel wide and 40000 rows high, so that rows 32767 and 32768 both exist and can be told
    // apart by colour.
    std::vector<uint32_t> texels(40000, 0xFF000000);
    texels[32767] = 0xFF111111;
    texels[32768] = 0xFF222222;
    const RasterStripTexture texture{{texels.data(), 1, 40000}, 40000, false, false};
    for (const auto& [v, expected] : {std::pair{1e6f, 0xFF111111u}, std::pair{-1e6f, 0xFF222222u}})
    {
        RasterCanvas canvas(F::Argb8888, 8, 8, 0, 0);
        // The zero vertex colours have no effect, since the last argument of Draw turns vertex
        // colour off.
        const TexturedVertex quad[4] = {
            {0, 0, 0, v, 0}, {8, 0, 0, v, 0}, {0, 8, 0, v, 0}, {8, 8, 0, v, 0}};
        TriangleStripRasterizer::Draw(Rect(0, 0, 8, 8), Color(255, 255, 255, 255), quad, 4,
                                      &texture, canvas.Target(), false, false);
        EXPECT_EQ(canvas.At(3, 3), expected) << v;
    }
}

// Clipping keeps its vertices per call, so threads drawing at once do not disturb
// each other.
TEST(ClipAndStripTest, ThreadsClipIndependently)
{
    InitRasterizerTable();
    const auto draw = [](float shift)
    {
        RasterCanvas canvas(F::Rgb888, 40, 40, 0, 0xFF000000);
        // The shift gives each thread a different triangle, so vertices mixed up between threads
        // would change the picture. The colours are opaque, so 200 repeats leave the same image as
        // one.
        const TexturedVertex triangle[3] = {{-30 + shift, 20, 0, 0, 0xFF804020},
                                            {20, -30 + shift, 0, 0, 0xFF2080FF},
                                            {90, 90 - shift, 0, 0, 0xFFFFFFFF}};
        for (int i = 0; i < 200; ++i)
            TriangleStripRasterizer::Draw(Rect(2, 3, 33, 31), Color(255, 255, 255, 255), triangle,
                                          3, nullptr, canvas.Target(), false, true);
        return canvas.bytes;
    };
    // Both pictures are first drawn one after the other as the reference. The threads then write
    // to separate vectors, which are read only after both joins.
    const std::vector<uint8_t> first = draw(0), second = draw(7);
    std::vector<uint8_t> firstThreaded, secondThreaded;
    std::thread a([&] { firstThreaded = draw(0); });
    std::thread b([&] { secondThreaded = draw(7); });
    a.join();
    b.join();
    EXPECT_EQ(firstThreaded, first);
    EXPECT_EQ(secondThreaded, second);
}

} // namespace
} // namespace Vorn::Test
