/*
 * Checks the fixed-point floor, the blend of a source into a pixel, and the texel fetches. The
 * blend is compared over random inputs with a slow reference that works one channel at a time,
 * then pinned at the inputs where its division is degenerate. The fetches run on textures whose
 * few marked texels show which index was read. One seeded generator passes through the four format
 * checks, so their inputs repeat on each run but depend on the order of the calls.
 */
#include "framework/rasterizer/FixedPoint.h"
#include "framework/rasterizer/PixelFormatOps.h"
#include "framework/rasterizer/TexelFetch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

TEST(PixelOpsTest, FixedFloorRoundsTowardMinusInfinity)
{
    const std::pair<int32_t, int32_t> cases[] = {
        {0x18000, 0x10000}, {0, 0},      {-0x8000, -0x10000}, {-0x10000, -0x10000},
        {0x10000, 0x10000}, {0xFFFF, 0}, {-1, -0x10000}};
    for (const auto& [value, floor] : cases)
        EXPECT_EQ(FixedPoint::FixedFloor(value), floor) << value;
}

uint32_t Channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

// The mixing rules channel by channel, as plainly as they can be written.
uint32_t ReferenceBlend(F format, uint32_t d, uint32_t s, uint32_t a)
{
    switch (format)
    {
    case F::Argb8888:
    {
        // l is the resulting coverage on a scale of 256 and is stored as alpha l - 1. It is 0 only
        // when da and a are both 0, and that case must return before the division below. With d =
        // 0 and a = 49, h is 207 and l is 256 - 207 = 49, so the alpha becomes 48.
        const uint32_t da = d >> 24, h = 256 - a, l = 256 - (((256 - da) * h) >> 8);
        if (l == 0)
            return d;
        uint32_t out = (l - 1) << 24;
        for (int shift : {16, 8, 0})
        {
            // With da = 0, a share of 49 and l = 49 give 49 * 256 / 49 = 256, which needs a ninth
            // bit. Without the limit it would spill into the neighbouring channel.
            const uint32_t c = (((Channel(d, shift) * da) >> 8) * h + Channel(s, shift) * 256) / l;
            out |= std::min(c, 255u) << shift;
        }
        return out;
    }
    case F::Rgb888:
    {
        uint32_t out = 0xFF000000;
        for (int shift : {16, 8, 0})
            out |= (Channel(s, shift) + ((Channel(d, shift) * (255 - a)) >> 8)) << shift;
        return out;
    }
    default:
    {
        const bool is565 = format == F::Rgb565;
        // w equals 31 - (a >> 3), so a five-bit sum cannot pass 31 while the source channel is at
        // most a. At a = 0 a full red still drops, from 31 to 31 * 31 >> 5 = 30.
        const uint32_t w = (255 - a) >> 3;
        const uint32_t red = ((((d >> (is565 ? 11 : 10)) & 31) * w) >> 5) + (Channel(s, 16) >> 3);
        const uint32_t greenMask = is565 ? 63 : 31;
        const uint32_t green =
            ((((d >> 5) & greenMask) * w) >> 5) + (Channel(s, 8) >> (is565 ? 2 : 3));
        const uint32_t blue = (((d & 31) * w) >> 5) + (Channel(s, 0) >> 3);
        return (red << (is565 ? 11 : 10)) | (green << 5) | blue;
    }
    }
}

template <F Format> void CheckBlendAgainstReference(std::mt19937& random)
{
    for (int i = 0; i < 20000; ++i)
    {
        const uint32_t a = random() % 256;
        // For Rgb555 bit 15 may be set in the background; the reference result has it clear.
        const uint32_t d = random() & (Format == F::Rgb565 || Format == F::Rgb555 ? 0xFFFF : ~0u);
        uint32_t s = 0;
        // No channel exceeds a, as in a colour already multiplied by its coverage. The sums in the
        // reference rely on this to stay inside their fields.
        for (int shift : {16, 8, 0})
            s |= static_cast<uint32_t>(random() % (a + 1)) << shift;
        ASSERT_EQ(BlendIntoPixel<Format>(d, s, a), ReferenceBlend(Format, d, s, a))
            << std::hex << "d " << d << " s " << s << " a " << a;
    }
}

TEST(PixelOpsTest, BlendIntoPixelMatchesChannelByChannelRules)
{
    std::mt19937 random(7);
    CheckBlendAgainstReference<F::Argb8888>(random);
    CheckBlendAgainstReference<F::Rgb888>(random);
    CheckBlendAgainstReference<F::Rgb565>(random);
    CheckBlendAgainstReference<F::Rgb555>(random);
}

TEST(PixelOpsTest, EightyEightyEightyEightBlendEdges)
{
    // Coverage 0 over alpha 0 has no quotient: the pixel stays.
    EXPECT_EQ(BlendIntoPixel<F::Argb8888>(0x00123456, 0, 0), 0x00123456u);
    // A share equal to the coverage over alpha 0 gives the quotient 256: held at 255.
    EXPECT_EQ(BlendIntoPixel<F::Argb8888>(0x00000000, 0x313131, 49), 0x30FFFFFFu);
}

struct FetchCase
{
    const char* what;
    bool filter;
    int32_t u;
    int32_t v;
    uint32_t expected;
};

TEST(PixelOpsTest, FetchReadsOnlyInsideTheFlatIndex)
{
    // 256 x 257 texels: black, except texel 65535 and the first texel of row 1.
    std::vector<uint32_t> texels(256 * 257, 0xFF000000);
    texels[65535] = 0xFF123456;
    texels[256] = 0xFFFFFFFF;
    const RasterTexture texture{texels.data(), 256, 256 * 257};
    // The nearest fetch takes u = -1 as column 65535, but the filter at the corner must not: its
    // expected 0x3F000000 is a quarter of one opaque black texel, with no colour from texel 65535.
    const FetchCase cases[] = {
        {"u -1 names column 65535", false, -1, 0, 0xFF123456},
        {"past the last column reads the next row", false, 256 << 16, 0, 0xFFFFFFFF},
        {"past the last texel", false, 0, 257 << 16, 0},
        {"negative row", false, 0, -0x10000, 0},
        {"filter halves last and first texel of two rows", true, 0, 0x18000, 0xFE7E7E7E},
        {"filter at the corner sees one texel", true, 0, 0, 0x3F000000},
        {"filter above the first row", true, 0x8000, -0x8000, 0},
    };
    for (const FetchCase& c : cases)
    {
        const uint32_t got = c.filter ? TexelFetch::FetchTexelBilinear(texture, c.u, c.v)
                                      : TexelFetch::FetchTexelNearest(texture, c.u, c.v);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    const RasterTexture empty{texels.data(), 0, 0};
    EXPECT_EQ(TexelFetch::FetchTexelNearest(empty, 0, 0), 0u);
    EXPECT_EQ(TexelFetch::FetchTexelBilinear(empty, 0x8000, 0x8000), 0u);
}

TEST(PixelOpsTest, FilterWeightsAtCentreAndBetweenTexels)
{
    const std::vector<uint32_t> white(16, 0xFFFFFFFF);
    const RasterTexture texture{white.data(), 4, 16};
    EXPECT_EQ(TexelFetch::FetchTexelBilinear(texture, 0x8000, 0x8000), 0xFEFDFDFDu);
    EXPECT_EQ(TexelFetch::FetchTexelBilinear(texture, 0x20000, 0x20000), 0xFCFBFBFBu);
    // On white, 255 gives 255 * 255 >> 8 = 0xFE and 128 gives 255 * 128 >> 8 = 0x7F. The top byte
    // comes out as 0.
    EXPECT_EQ(TexelFetch::ModulateByGlobalColor(0xFFFFFFFF, {255, 255, 128, 0}), 0x00FE7F00u);
}

} // namespace
} // namespace Vorn::Test
