/*
 * Throws extreme triangles at the rasterizer and checks that no pixel outside the permitted area
 * changes. WildVertices produces the strips for the first test, which draws them through
 * TriangleStripRasterizer::Draw in each format and flag combination and then compares the buffer
 * with a copy taken before. The second test skips the clipper and feeds thin triangles directly to
 * the fillers. All generators have fixed seeds, so a failure repeats on the next run.
 */
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

// Coordinates of every kind the callers could hand over: ordinary ones around the
// clip rectangle, huge ones, non-finite ones and slivers.
class WildVertices
{
public:
    explicit WildVertices(uint32_t seed) : random(seed) {}

    // Returns 3 to 6 vertices, that is one to four triangles. The order of the calls to random
    // decides the sequence, so adding or moving one changes every later strip.
    std::vector<TexturedVertex> Strip()
    {
        std::vector<TexturedVertex> strip(3 + random() % 4);
        // A sliver straddles a row boundary within a hair's height.
        const bool sliver = random() % 4 == 0;
        const float row = static_cast<float>(random() % 64);
        for (TexturedVertex& p : strip)
        {
            p = {Coordinate(), Coordinate(), Texture(), Texture(), static_cast<uint32_t>(random())};
            // Replaces whatever y was drawn before, wild values included. 4e-4 is about 26 steps
            // of 1/65536, so the heights are tiny but mostly not zero.
            if (sliver)
                p.y = row + Uniform(-4e-4f, 4e-4f);
        }
        // Makes the first edge almost vertical in one strip out of eight.
        if (random() % 8 == 0)
            strip[1].x = strip[0].x + Uniform(-1e-3f, 1e-3f);
        return strip;
    }

private:
    float Uniform(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(random);
    }

    float Coordinate()
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        // 32767.5 and -32768 sit at the ends of the 16.16 range. The values near 3e38 are finite,
        // but the difference of two with opposite signs overflows to infinity.
        constexpr float wild[] = {1e6f,
                                  -1e6f,
                                  32767.5f,
                                  -32768.0f,
                                  1e20f,
                                  -1e20f,
                                  3e38f,
                                  -3e38f,
                                  inf,
                                  -inf,
                                  std::numeric_limits<float>::quiet_NaN()};
        if (random() % 10 == 0)
            return wild[random() % std::size(wild)];
        return Uniform(-40, 120);
    }

    // Mostly up to two texture sizes before the start or past the end; one value in twenty is huge
    // and one in twenty is NaN.
    float Texture()
    {
        if (random() % 10 == 0)
            return random() % 2 ? 1e9f : std::numeric_limits<float>::quiet_NaN();
        return Uniform(-2, 3);
    }

    std::mt19937 random;
};

// Every byte of the buffer outside the clip rectangle's pixels must keep its value.
void ExpectOnlyClipWritten(const RasterCanvas& canvas, const std::vector<uint8_t>& before,
                           const Rect& clip, const char* what)
{
    const int size = RasterCanvas::PixelSize(canvas.format);
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Turns a byte index back into a pixel. Padding at the end of a row gives an x beyond the
        // width and bytes after the last row a y beyond the height, so both are checked too.
        const int y = static_cast<int>(i / canvas.Stride());
        const int x = static_cast<int>(i % canvas.Stride()) / size;
        if (!clip.Contains(x, y) || y >= canvas.height)
        {
            ASSERT_EQ(canvas.bytes[i], before[i]) << what << ": pixel " << x << "," << y;
        }
    }
}

TEST(GuardBandTest, WildTrianglesNeverWriteOutsideTheClip)
{
    InitRasterizerTable();
    std::mt19937 random(5);
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t& t : texels)
        t = random();
    // Leaves a border of 8 columns and 6 rows inside the 76x60 canvas, so a stray write lands in
    // the buffer, where the comparison sees it.
    const Rect clip(8, 6, 60, 48);
    WildVertices wild(9);

    for (F format : {F::Argb8888, F::Rgb888, F::Rgb565, F::Rgb555})
        for (int flags = 0; flags < 32; ++flags)
        {
            // Each bit switches one feature, so 32 values cover all combinations. Alpha belongs to
            // the texture, which makes 8 of them meaningless without one; 24 remain per format.
            const bool textured = flags & 1, filter = flags & 2, vertexColour = flags & 4,
                       global = flags & 8, alpha = flags & 16;
            if (!textured && alpha)
                continue;
            const RasterStripTexture texture{{texels.data(), 16, 256}, 16, alpha, false};
            const Color colour = global ? Color(200, 100, 50, 120) : Color(255, 255, 255, 255);
            RasterCanvas canvas(format, 76, 60, 6);
            // Random bytes as background make it unlikely that a stray write happens to store the
            // value already there.
            for (uint8_t& b : canvas.bytes)
                b = static_cast<uint8_t>(random());
            const std::vector<uint8_t> before = canvas.bytes;
            for (int i = 0; i < 60; ++i)
            {
                const std::vector<TexturedVertex> strip = wild.Strip();
                TriangleStripRasterizer::Draw(
                    clip, colour, strip.data(), static_cast<int>(strip.size()),
                    textured ? &texture : nullptr, canvas.Target(), filter, vertexColour);
            }
            ExpectOnlyClipWritten(canvas, before, clip, "wild strips");
            // Untextured triangles without vertex colour are invisible.
            EXPECT_EQ(canvas.bytes != before, textured || vertexColour) << "flags " << flags;
        }
}

// Slivers whose gradients overflow the 16.16 arithmetic, dispatched straight to
// the fillers: their spans stay inside the triangle's own x range.
TEST(GuardBandTest, OverflowingSliversStayInsideTheirTriangle)
{
    InitRasterizerTable();
    std::mt19937 random(3);
    for (int trial = 0; trial < 400; ++trial)
    {
        RasterCanvas canvas(F::Rgb888, 64, 8, 0, 0);
        // All three a few 1/65536 apart, straddling a row boundary.
        const int32_t y = static_cast<int32_t>((1 + random() % 6) << 16) - 1 -
                          static_cast<int32_t>(random() % 20);
        RasterVertex v[3];
        for (RasterVertex& p : v)
        {
            // x lies between 16 and 48 pixels. A width of 32 pixels over a height of one step
            // gives a slope of 2^37 in 16.16, far more than 32 bits hold.
            p.x = static_cast<int32_t>((16 << 16) + random() % (32 << 16));
            p.y = y + static_cast<int32_t>(random() % 40);
        }
        for (RasterVertex& p : v)
            p.alpha = p.red = p.green = p.blue = 255 << 16;
        RasterizerVariantTable::Dispatch({false, false, true}, {&v[0], &v[1], &v[2]},
                                         canvas.bytes.data(), canvas.pitch, {}, {}, F::Rgb888);
        for (int row = 0; row < 8; ++row)
            for (int x = 0; x < 64; ++x)
                if (x < 16 || x > 48)
                {
                    // Columns 16 to 48 are the x range of the vertices; all others must still hold
                    // the zero background.
                    ASSERT_EQ(canvas.At(x, row), 0u) << "trial " << trial;
                }
    }
}

} // namespace
} // namespace Vorn::Test
