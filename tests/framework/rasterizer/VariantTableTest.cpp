/*
 * Checks how a format and a set of flags select a span filler, and which table positions share
 * one. The index is a format base of 0, 32, 64 or 96 plus five flag bits. The first test pins that
 * sum, the second the sharing between positions, and the last draws random triangles to show that
 * two pairs of fillers agree on opaque texels. InitRasterizerTable runs before the entries are
 * read.
 */
#include "tests/framework/rasterizer/RasterCanvas.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace Vorn::Test
{
namespace
{

using F = RasterPixelFormat;

TEST(VariantTableTest, IndexFromFormatAndFlags)
{
    struct IndexCase
    {
        F format;
        RasterFlags flags;
        int index;
    };
    // The flags weigh 16, 8, 4, 2 and 1 in the order they are written. Rgb565 with the second,
    // third and fifth set gives 64 + 8 + 4 + 1 = 77. The unknown formats 0 and 0x1234 fall to base
    // 0.
    const IndexCase cases[] = {
        {F::Argb8888, {}, 0},
        {static_cast<F>(0), {true}, 16},
        {static_cast<F>(0x1234), {true, true}, 24},
        {F::Rgb888, {true, false, false, true, true}, 51},
        {F::Rgb555, {true, true, true, true, true}, 127},
        {F::Rgb565, {}, 64},
        {F::Rgb565, {false, false, true}, 68},
        {F::Rgb565, {false, true, true, false, true}, 77},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(RasterizerVariantTable::Index(c.format, c.flags), c.index);
}

TEST(VariantTableTest, SharedAndDistinctMembers)
{
    InitRasterizerTable();
    const auto entry = &RasterizerVariantTable::Entry;
    std::set<SpanFiller> distinct;
    for (int index = 0; index < RasterizerVariantTable::Size; ++index)
    {
        ASSERT_NE(entry(index), nullptr) << index;
        distinct.insert(entry(index));
    }
    // The no-op, two fills per format, 16 + 14 + 16 + 16 textured members.
    EXPECT_EQ(distinct.size(), 71u);
    // Below 16, positions without bit 4 do nothing. With it, only bit 2 matters, so each format
    // has two fills. Positions 48 and 49 reuse 16 and 17, which is why one format counts 14
    // textured members.
    for (int base : {0, 32, 64, 96})
    {
        for (int p : {1, 2, 3, 8, 9, 10, 11})
            EXPECT_EQ(entry(base + p), entry(0));
        for (int p : {5, 12, 13})
            EXPECT_EQ(entry(base + p), entry(base + 4));
        for (int p : {7, 14, 15})
            EXPECT_EQ(entry(base + p), entry(base + 6));
        EXPECT_NE(entry(base + 4), entry(base + 6));
    }
    EXPECT_EQ(entry(48), entry(16));
    EXPECT_EQ(entry(49), entry(17));
    for (int p = 18; p < 32; ++p)
        EXPECT_NE(entry(32 + p), entry(p)) << p;
}

// With every texel opaque the blended vertex-colour members draw exactly what the
// unblended ones draw, in every format.
TEST(VariantTableTest, OpaqueTextureBlendedVertexMembersMatchUnblended)
{
    InitRasterizerTable();
    std::mt19937 random(11);
    std::vector<uint32_t> texels(64);
    for (uint32_t& t : texels)
        t = random() | 0xFF000000;
    const RasterTexture texture{texels.data(), 8, 64};
    for (F format : {F::Argb8888, F::Rgb888, F::Rgb565, F::Rgb555})
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            RasterVertex v[3];
            for (RasterVertex& p : v)
            {
                // Must come first, since it replaces the whole vertex. Positions run from 0 to 16,
                // the edge of the canvas; the filler gets only a pointer and a pitch, so it is
                // never told the canvas size.
                p = Fixed(random() % 17, random() % 17);
                p.u = static_cast<int32_t>(random() % (8 << 16));
                p.v = static_cast<int32_t>(random() % (8 << 16));
                p.alpha = static_cast<int32_t>(random() % 256) << 16;
                p.red = static_cast<int32_t>(random() % 256) << 16;
                p.green = static_cast<int32_t>(random() % 256) << 16;
                p.blue = static_cast<int32_t>(random() % 256) << 16;
            }
            const RasterGlobalColor global{
                static_cast<int32_t>(random() % 256), static_cast<int32_t>(random() % 256),
                static_cast<int32_t>(random() % 256), static_cast<int32_t>(random() % 256)};
            const uint32_t background = random();
            // Positions 20 and 22 are 16 + 4, without and with bit 2. Adding 8 sets the second
            // flag and changes nothing else.
            for (int p : {20, 22})
            {
                RasterCanvas unblended(format, 16, 16, 0, background);
                RasterCanvas blended(format, 16, 16, 0, background);
                const int base = RasterizerVariantTable::FormatBase(format);
                RasterizerVariantTable::Entry(base + p)({&v[0], &v[1], &v[2]},
                                                        unblended.bytes.data(), unblended.pitch,
                                                        texture, global);
                RasterizerVariantTable::Entry(base + p + 8)(
                    {&v[0], &v[1], &v[2]}, blended.bytes.data(), blended.pitch, texture, global);
                // Compares the whole buffers, so a stray write into the tail by one filler alone
                // fails as well.
                ASSERT_EQ(blended.bytes, unblended.bytes) << "position " << p;
            }
        }
    }
}

} // namespace
} // namespace Vorn::Test
