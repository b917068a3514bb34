#include "framework/rasterizer/PixelFormatOps.h"
#include "framework/rasterizer/VectorLanes.h"
#include "framework/rasterizer/VectorTexelFetch.h"
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

// The float quotient of the vector blend against the plain reciprocal division, at and
// around every multiple of every divisor (where an error would show first) and at the
// largest dividends.
TEST(VectorSpanBlend, QuotientMatchesThePlainDivision)
{
    for (uint32_t l = 1; l <= 256; ++l)
    {
        std::vector<uint32_t> dividends = {(1u << 17) - 1, (1u << 17) - l};
        for (uint32_t q = 0; q <= 257; ++q)
            for (const int64_t n :
                 {int64_t(q) * l - 1, int64_t(q) * l, int64_t(q) * l + 1, int64_t(q) * l + l - 1})
                if (n >= 0 && n < (1 << 17))
                    dividends.push_back(uint32_t(n));
        for (const uint32_t n : dividends)
        {
            const uint32_t plain = std::min(BlendDivide(n, l), 255u);
            const Lanes::U32x8 quotient = Lanes::QuotientUpTo255(Lanes::Splat<Lanes::U32x8>(n),
                                                                 Lanes::Splat<Lanes::U32x8>(l));
            ASSERT_EQ(quotient.raw[3], plain) << n << " / " << l;
        }
    }
}

// Texel alphas at and around the thresholds of the blend (8 and 9, 239 and 240), and any;
// or, for a mostly opaque texture, nearly all of 240 and above.
std::vector<uint32_t> Texels(std::mt19937& random, int count, bool opaque)
{
    const uint32_t alphas[] = {0, 8, 9, 128, 239, 240, 255};
    std::vector<uint32_t> texels(static_cast<size_t>(count));
    for (uint32_t& t : texels)
    {
        const uint32_t pick = random() % 9;
        uint32_t a = pick < 7 ? alphas[pick] : random() & 0xFF;
        if (opaque)
            a = random() % 50 == 0 ? a : 240 + random() % 16;
        t = a << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    }
    return texels;
}

struct BlendCase
{
    F format;
    bool vertexColour;
    bool globalColour;
    bool filter;
};

std::vector<BlendCase> BlendCases()
{
    std::vector<BlendCase> cases;
    for (const F format : {F::Argb8888, F::Rgb888, F::Rgb565, F::Rgb555})
        for (int flags = 0; flags < 8; ++flags)
            cases.push_back({format, (flags & 4) != 0, (flags & 2) != 0, (flags & 1) != 0});
    return cases;
}

int EntryOf(const BlendCase& c)
{
    const int base = c.format == F::Argb8888 ? 0
                     : c.format == F::Rgb888 ? 32
                     : c.format == F::Rgb565 ? 64
                                             : 96;
    return base + 16 + 8 + 4 * c.vertexColour + 2 * c.globalColour + c.filter;
}

// Draws the triangle with the filler's vector form and with its plain one onto copies of
// the destination; both must leave the same bytes.
testing::AssertionResult SameAsPlain(const BlendCase& c, RasterVertex (&v)[3],
                                     const RasterTexture& texture, const RasterGlobalColor& global,
                                     const RasterCanvas& destination)
{
    RasterCanvas vector = destination, scalar = destination;
    const SpanFiller filler = RasterizerVariantTable::Entry(EntryOf(c));
    filler({&v[0], &v[1], &v[2]}, vector.bytes.data(), vector.pitch, texture, global);
    VectorTexelFetch::SetEnabled(false);
    filler({&v[0], &v[1], &v[2]}, scalar.bytes.data(), scalar.pitch, texture, global);
    VectorTexelFetch::SetEnabled(true);
    if (vector.bytes == scalar.bytes)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "format " << std::hex << static_cast<uint32_t>(c.format) << std::dec
           << " vertex colour " << c.vertexColour << " global colour " << c.globalColour
           << " filter " << c.filter;
}

// Texture coordinates reaching past the texture's edges, and vertex colours outside
// 0..255.
void Scatter(std::mt19937& random, RasterVertex& p, int textureWidth, int textureHeight)
{
    p.u = static_cast<int32_t>(random() % ((textureWidth + 4) << 16)) - 0x20000;
    p.v = static_cast<int32_t>(random() % ((textureHeight + 4) << 16)) - 0x20000;
    for (int32_t* channel : {&p.alpha, &p.red, &p.green, &p.blue})
        *channel = static_cast<int32_t>(random() % 300 << 16) - (20 << 16);
}

RasterGlobalColor AnyGlobalColour(std::mt19937& random)
{
    const auto channel = [&random] { return static_cast<int32_t>(random() % 300) - 20; };
    return {channel(), channel(), channel(), channel()};
}

// Random destination pixels: opaque (where 0x8888 divides by 256), opaque with holes in
// them, or of any alpha.
RasterCanvas Destination(std::mt19937& random, F format, int width, int height, uint32_t holes)
{
    RasterCanvas canvas(format, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            canvas.Set(x, y,
                       static_cast<uint32_t>(random()) |
                           (random() % 1000 < holes ? 0u : 0xFF000000u));
    return canvas;
}

// Every blended member, for every destination format, draws the same pixels with its
// vector form (sixteen-wide and eight-wide) as without: random triangles over random
// destination pixels, with global colours outside 0..255 too.
TEST(VectorSpanBlend, BlendedFillersMatchThePlainOnes)
{
    if (!VectorTexelFetch::Available())
        GTEST_SKIP() << "no vector unit";
    InitRasterizerTable();
    std::mt19937 random(41);
    constexpr int Width = 90, Height = 24;
    for (const BlendCase& c : BlendCases())
        for (const bool wide : {true, false})
        {
            VectorTexelFetch::SetWideFormEnabled(wide);
            for (int trial = 0; trial < 40; ++trial)
            {
                const int textureWidth = 3 + static_cast<int>(random() % 40);
                const int textureHeight = 1 + static_cast<int>(random() % 30);
                const std::vector<uint32_t> texels =
                    Texels(random, textureWidth * textureHeight, trial % 4 == 0);
                const RasterTexture texture{texels.data(), static_cast<uint32_t>(textureWidth),
                                            static_cast<uint32_t>(textureWidth * textureHeight)};
                RasterVertex v[3];
                for (RasterVertex& p : v)
                {
                    p = Fixed(random() % (Width + 1), random() % (Height + 1));
                    Scatter(random, p, textureWidth, textureHeight);
                }
                const RasterGlobalColor global = AnyGlobalColour(random);
                const uint32_t holes = trial % 3 == 0 ? 0 : trial % 3 == 1 ? 50 : 1000;
                ASSERT_TRUE(SameAsPlain(c, v, texture, global,
                                        Destination(random, c.format, Width, Height, holes)))
                    << " wide " << wide << " trial " << trial;
            }
        }
    VectorTexelFetch::SetWideFormEnabled(true);
}

// Spans of every length up to 40 from the columns 0 to 3: each tail after whole groups of
// sixteen and of eight, at every alignment of the destination, and nothing drawn past the
// span's ends.
TEST(VectorSpanBlend, EverySpanLengthMatchesThePlainFillers)
{
    if (!VectorTexelFetch::Available())
        GTEST_SKIP() << "no vector unit";
    InitRasterizerTable();
    std::mt19937 random(43);
    constexpr int TextureSize = 12;
    for (const BlendCase& c : BlendCases())
        for (const bool wide : {true, false})
        {
            VectorTexelFetch::SetWideFormEnabled(wide);
            for (int start = 0; start < 4; ++start)
            {
                const std::vector<uint32_t> texels =
                    Texels(random, TextureSize * TextureSize, start % 2 == 1);
                const RasterTexture texture{texels.data(), TextureSize, TextureSize * TextureSize};
                for (int length = 1; length <= 40; ++length)
                {
                    // Row 0 runs from start to start + length, row 1 stays empty.
                    RasterVertex v[3] = {Fixed(start, 0), Fixed(start + length, 0),
                                         Fixed(start, 1)};
                    for (RasterVertex& p : v)
                        Scatter(random, p, TextureSize, TextureSize);
                    ASSERT_TRUE(SameAsPlain(c, v, texture, AnyGlobalColour(random),
                                            Destination(random, c.format, 90, 2, 50)))
                        << " wide " << wide << " start " << start << " length " << length;
                }
            }
        }
    VectorTexelFetch::SetWideFormEnabled(true);
}

} // namespace
} // namespace Vorn::Test
