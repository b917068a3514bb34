/*
 * Holds the vector texel fetch to the scalar one, bit for bit. Three tests call FetchRun directly,
 * with random runs, wide steps along a row and closely packed runs, and recompute each stored
 * pixel with TexelFetch. The last draws whole triangles with the vector unit on and off and
 * compares the canvases. Whether the vector unit and its wide form are used is a setting that
 * outlives a call, so the fixture and the last test put it back.
 */
#include "framework/rasterizer/TexelFetch.h"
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
using Store = VectorTexelFetch::Store;

// When not opaque, the alpha is random too and can still come out high.
std::vector<uint32_t> RandomTexels(std::mt19937& random, int count, bool opaque)
{
    std::vector<uint32_t> texels(count);
    for (uint32_t& t : texels)
        t = static_cast<uint32_t>(random()) | (opaque ? 0xFF000000u : 0u);
    return texels;
}

// Coordinates inside, near and beyond the texture's edges, stepping either way.
int32_t Coordinate(std::mt19937& random, int size)
{
    // In turn: inside the texture, within two texels of 0, from just under four texels before the
    // far edge up to the edge itself, and any 32-bit value. The last kind makes runs whose
    // coordinates wrap.
    switch (random() % 4)
    {
    case 0:
        return static_cast<int32_t>(random() % (size << 16));
    case 1:
        return static_cast<int32_t>(random() % 0x40000) - 0x20000;
    case 2:
        return (size << 16) - static_cast<int32_t>(random() % 0x40000);
    default:
        return static_cast<int32_t>(random());
    }
}

int32_t StepSize(std::mt19937& random)
{
    // A third of the steps are 0, which gives upright runs when it is dv. The others lie from -2.5
    // to just under 2.5 texels.
    return random() % 3 == 0 ? 0 : static_cast<int32_t>(random() % 0x50000) - 0x28000;
}

// Each test runs with the sixteen-wide form allowed and with the eight-wide one alone.
class VectorFetchTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running; TearDown still runs.
        if (!VectorTexelFetch::Available())
            GTEST_SKIP() << "no vector unit";
        VectorTexelFetch::SetWideFormEnabled(GetParam());
    }
    // Allows the wide form again, so that the narrow case does not carry over into tests that run
    // later.
    void TearDown() override { VectorTexelFetch::SetWideFormEnabled(true); }
};

TEST_P(VectorFetchTest, RunsMatchTheScalarFetchesBitForBit)
{
    std::mt19937 random(17);
    for (int trial = 0; trial < 3000; ++trial)
    {
        const int width = 1 + static_cast<int>(random() % 40),
                  height = 1 + static_cast<int>(random() % 40);
        const bool filter = random() % 2;
        const Store store = static_cast<Store>(random() % 3);
        const std::vector<uint32_t> texels =
            RandomTexels(random, width * height, random() % 2 == 0);
        const RasterTexture texture{texels.data(), static_cast<uint32_t>(width),
                                    static_cast<uint32_t>(width * height)};
        const int32_t u = Coordinate(random, width), v = Coordinate(random, height);
        const int32_t du = StepSize(random), dv = StepSize(random);
        // Between 8 and 67 pixels, so there is always at least one group of eight.
        const int64_t count = 8 + random() % 60;

        // Stored pixels have alpha 0xFF, so this filler value, with 0x12 on top, cannot be
        // mistaken for one.
        std::vector<uint32_t> pixels(count, 0x12345678), sources(8, 0);
        const VectorTexelFetch::Run run = VectorTexelFetch::FetchRun(
            texture, filter, store, u, v, du, dv, count, pixels.data(), sources.data());
        // A run stops on a multiple of eight unless it stored everything. When pending is set,
        // eight more pixels have been fetched into sources but not stored, and they too must fit
        // inside count.
        ASSERT_TRUE(run.stored % 8 == 0 || (run.stored == count && !run.pending));
        ASSERT_LE(run.stored + (run.pending ? 8 : 0), count);
        // Steps modulo 2^32, as a wrapping coordinate does, without signed overflow. With u = 0,
        // du = -0x10000 and i = 2 the product is 0x1FFFE0000, whose low 32 bits are -0x20000.
        const auto expected = [&](int64_t i)
        {
            const int32_t pu =
                static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * i);
            const int32_t pv =
                static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(dv) * i);
            return filter ? TexelFetch::FetchTexelBilinear(texture, pu, pv)
                          : TexelFetch::FetchTexelNearest(texture, pu, pv);
        };
        for (int64_t i = 0; i < run.stored; ++i)
        {
            ASSERT_EQ(pixels[i], expected(i) | 0xFF000000u) << "trial " << trial << " pixel " << i;
            // WhenOpaque may store a pixel only if its fetched alpha is at least 240, although the
            // stored alpha is always 255.
            if (store == Store::WhenOpaque)
            {
                ASSERT_GE(expected(i) >> 24, 240u);
            }
        }
        ASSERT_TRUE(store != Store::Never || run.stored == 0);
        for (int64_t i = run.stored; i < count; ++i)
            ASSERT_EQ(pixels[i], 0x12345678u) << "trial " << trial;
        // The pending sources are the plain fetches, with their own alpha, for the eight pixels
        // that follow the stored ones.
        if (run.pending)
        {
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(sources[i], expected(run.stored + i))
                    << "trial " << trial << " lane " << i;
        }
    }
}

// Upright rows whose sixteen pixels span close to 32 texels, either way.
TEST_P(VectorFetchTest, WideStepsAlongOneRowMatchTheScalarFetch)
{
    std::mt19937 random(29);
    const std::vector<uint32_t> texels = RandomTexels(random, 96 * 4, true);
    const RasterTexture texture{texels.data(), 96, 96 * 4};
    std::vector<uint32_t> pixels(32), sources(8);
    // Steps run from 1.8125 to 2.1875 texels in 1/32 increments, so the 15 steps between the first
    // and last of sixteen pixels cover about 27 to 33 texels.
    for (int32_t du = 0x1D000; du <= 0x23000; du += 0x800)
        for (int32_t start = 0x8000; start < 0x20000; start += 0x2800)
            for (const bool backwards : {false, true})
            {
                // Forward runs start a little past column 4 and backward runs a little before
                // column 80. Even 31 of the longest steps, about 68 texels, keep them inside the
                // 96 columns.
                const int32_t u = backwards ? (80 << 16) - start : start + (4 << 16);
                const int32_t step = backwards ? -du : du;
                const VectorTexelFetch::Run run =
                    VectorTexelFetch::FetchRun(texture, true, Store::Always, u, 0x18000, step, 0,
                                               32, pixels.data(), sources.data());
                for (int64_t i = 0; i < run.stored; ++i)
                    ASSERT_EQ(pixels[i], TexelFetch::FetchTexelBilinear(
                                             texture, static_cast<int32_t>(u + step * i), 0x18000) |
                                             0xFF000000u)
                        << "du " << step << " start " << start << " pixel " << i;
            }
}

// Runs whose base texels lie close together: upright at about one or two texels a
// pixel either way, and down a narrow texture across its rows; the starts spread over
// the texture and a little beyond, so that runs reach its edges. 29 pixels leave a
// tail after the whole groups. Both fetches.
TEST_P(VectorFetchTest, CloseRunsMatchTheScalarFetch)
{
    struct Case
    {
        uint32_t width, height;
        int32_t du, dv;
    };
    std::vector<Case> cases;
    for (const int32_t around : {0x10000, 0x20000})
        for (int32_t du = around - around / 8; du <= around + around / 8; du += around / 32)
        {
            // One texel a pixel gives steps from 0.875 to 1.125, and two give 1.75 to 2.25, each
            // in both directions along a row.
            cases.push_back({96, 4, du, 0});
            cases.push_back({96, 4, -du, 0});
        }
    // Here a run moves 1/16 to 1/4 of a row per pixel but only 1/32 of a column, so it crosses
    // rows of the five-texel-wide texture while hardly moving sideways.
    for (int32_t dv = 0x1000; dv <= 0x4000; dv += 0x800)
    {
        cases.push_back({5, 40, 0x800, dv});
        cases.push_back({5, 40, -0x800, -dv});
    }
    std::mt19937 random(31);
    constexpr int64_t Count = 29;
    std::vector<uint32_t> pixels(Count), sources(8);
    for (const Case& c : cases)
    {
        const std::vector<uint32_t> texels = RandomTexels(random, c.width * c.height, true);
        const RasterTexture texture{texels.data(), c.width, c.width * c.height};
        for (int trial = 0; trial < 80; ++trial)
        {
            const bool filter = trial % 2 == 0;
            // Starts range from one texel before the texture to one texel past it; v does the
            // same.
            const int32_t u = static_cast<int32_t>(random() % ((c.width + 2) << 16)) - 0x10000;
            const int32_t v = static_cast<int32_t>(random() % ((c.height + 2) << 16)) - 0x10000;
            // As the fillers do: runs again from where the last one stopped.
            int64_t done = 0;
            // FetchRun is called only while eight or more pixels remain. Of the 29, the nearest
            // fetch stops at 24 with 5 left over. The filter must take its tail within a call that
            // began with at least eight to go, since stopping at 24 would end the loop too early.
            while (Count - done >= 8)
            {
                const VectorTexelFetch::Run run = VectorTexelFetch::FetchRun(
                    texture, filter, Store::Always, static_cast<int32_t>(u + c.du * done),
                    static_cast<int32_t>(v + c.dv * done), c.du, c.dv, Count - done,
                    pixels.data() + done, sources.data());
                // With Store::Always nothing may be left pending, and each call must store
                // something or this loop would not end.
                ASSERT_FALSE(run.pending);
                ASSERT_GT(run.stored, 0);
                done += run.stored;
            }
            // The filter's tail is stored too; the nearest fetch leaves it to the caller.
            ASSERT_EQ(done, filter ? Count : Count / 8 * 8);
            for (int64_t i = 0; i < done; ++i)
            {
                // Counts from the first start, not from the last restart, so a slip in resuming
                // shows up as a wrong pixel.
                const int32_t pu = static_cast<int32_t>(u + c.du * i);
                const int32_t pv = static_cast<int32_t>(v + c.dv * i);
                ASSERT_EQ(pixels[i], (filter ? TexelFetch::FetchTexelBilinear(texture, pu, pv)
                                             : TexelFetch::FetchTexelNearest(texture, pu, pv)) |
                                         0xFF000000u)
                    << "filter " << filter << " width " << c.width << " du " << c.du << " dv "
                    << c.dv << " u " << u << " v " << v << " pixel " << i;
            }
        }
    }
}

// Every filler draws the same pixels with the vector fetch as without it.
TEST_P(VectorFetchTest, FillersDrawTheSameWithAndWithoutTheVectorUnit)
{
    InitRasterizerTable();
    std::mt19937 random(23);
    const std::vector<uint32_t> opaque = RandomTexels(random, 24 * 20, true);
    const std::vector<uint32_t> translucent = RandomTexels(random, 24 * 20, false);
    for (int index = 0; index < RasterizerVariantTable::Size; ++index)
    {
        // Entries without bit 16 are the no-op and the plain fills, which draw no texture.
        if (!(index & 16))
            continue;
        const F format = index < 32   ? F::Argb8888
                         : index < 64 ? F::Rgb888
                         : index < 96 ? F::Rgb565
                                      : F::Rgb555;
        for (int trial = 0; trial < 6; ++trial)
        {
            // Both choices are named vectors of the same type, so the expression refers to one of
            // them and makes no copy. The pointer therefore stays valid through both draws.
            const RasterTexture texture{(trial % 2 ? translucent : opaque).data(), 24, 24 * 20};
            RasterVertex v[3];
            for (RasterVertex& p : v)
            {
                // The corners stay within the 80 x 24 canvas. The texture coordinates below run
                // from -3 to 27 across 24 columns and from -3 to 23 down 20 rows, so triangles
                // also sample outside the texture.
                p = Fixed(random() % 80, random() % 24);
                p.u = static_cast<int32_t>(random() % (30 << 16)) - 0x30000;
                p.v = static_cast<int32_t>(random() % (26 << 16)) - 0x30000;
                p.alpha = static_cast<int32_t>(random() % 256) << 16;
                p.red = static_cast<int32_t>(random() % 256) << 16;
                p.green = static_cast<int32_t>(random() % 256) << 16;
                p.blue = static_cast<int32_t>(random() % 256) << 16;
            }
            const RasterGlobalColor global{static_cast<int32_t>(random() % 256), 200, 150, 255};
            const uint32_t background = static_cast<uint32_t>(random());
            RasterCanvas vector(format, 80, 24, 0, background),
                scalar(format, 80, 24, 0, background);
            RasterizerVariantTable::Entry(index)({&v[0], &v[1], &v[2]}, vector.bytes.data(),
                                                 vector.pitch, texture, global);
            // The first draw ran with the vector unit on; this one repeats it with the scalar
            // fetch.
            VectorTexelFetch::SetEnabled(false);
            RasterizerVariantTable::Entry(index)({&v[0], &v[1], &v[2]}, scalar.bytes.data(),
                                                 scalar.pitch, texture, global);
            // Switched on again before the comparison, because a failing ASSERT returns at once
            // and would leave the unit off for the tests that follow.
            VectorTexelFetch::SetEnabled(true);
            ASSERT_EQ(vector.bytes, scalar.bytes) << "entry " << index << " trial " << trial;
        }
    }
}

// Runs each test twice, for false and true, with Narrow or Wide at the end of its name. The names
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Forms, VectorFetchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Wide" : "Narrow"; });

} // namespace
} // namespace Vorn::Test
