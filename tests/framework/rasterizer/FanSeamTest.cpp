#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

// A smooth texture: neighbouring texels differ by a few steps per channel.
std::vector<uint32_t> Gradient(int size)
{
    std::vector<uint32_t> texels(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            texels[y * size + x] = 0xE0000000u | (x * 8) << 16 | (y * 8) << 8 | 0x80;
    return texels;
}

int MaxChannelDifference(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

struct SeamCase
{
    const char* what;
    bool filter;
    Color colour;
};

// A triangle crossing all four edges of the clip rectangle becomes a fan of five.
// Drawn blended (a pixel drawn twice would show) with vertex colours and a global
// colour, it must cover exactly the pixels of the same triangle drawn unclipped, with
// colours within the rounding of attributes interpolated from other vertices: no
// gap, no edge drawn twice, no change of tint between fan triangles.
TEST(FanSeamTest, ClippedFanMatchesTheUnclippedTriangle)
{
    InitRasterizerTable();
    const std::vector<uint32_t> texels = Gradient(32);
    const RasterStripTexture texture{{texels.data(), 32, 32 * 32}, 32, true, false};
    const TexturedVertex triangle[3] = {{-50, 50, 0, 0.5f, 0xC0FF4020},
                                        {50, -50, 0.5f, 0, 0x60FFFFFF},
                                        {140, 140, 1, 1, 0xFF2080FF}};
    const SeamCase cases[] = {
        {"nearest, global colour", false, Color(250, 200, 160, 200)},
        {"filtered, global colour", true, Color(250, 200, 160, 200)},
        {"filtered, no global colour", true, Color(255, 255, 255, 255)},
    };
    constexpr int Shift = 150;
    for (const SeamCase& c : cases)
    {
        RasterCanvas clipped(F::Argb8888, 100, 100, 0, 0xFF336699);
        TriangleStripRasterizer::Draw(Rect(0, 0, 100, 100), c.colour, triangle, 3, &texture,
                                      clipped.Target(), c.filter, true);

        TexturedVertex shifted[3];
        for (int i = 0; i < 3; ++i)
        {
            shifted[i] = triangle[i];
            shifted[i].x += Shift;
            shifted[i].y += Shift;
        }
        RasterCanvas whole(F::Argb8888, 400, 400, 0, 0xFF336699);
        TriangleStripRasterizer::Draw(Rect(0, 0, 400, 400), c.colour, shifted, 3, &texture,
                                      whole.Target(), c.filter, true);

        int drawn = 0;
        for (int y = 0; y < 99; ++y)
            for (int x = 0; x < 99; ++x)
            {
                const uint32_t a = clipped.At(x, y), b = whole.At(x + Shift, y + Shift);
                drawn += a != 0xFF336699;
                ASSERT_EQ(a == 0xFF336699, b == 0xFF336699) << c.what << " at " << x << "," << y;
                ASSERT_LE(MaxChannelDifference(a, b), 3)
                    << c.what << std::hex << " at " << std::dec << x << "," << y << ": " << a
                    << " vs " << b;
            }
        EXPECT_GT(drawn, 5000) << c.what;
    }
}

} // namespace
} // namespace Vorn::Test
