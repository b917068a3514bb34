/*
 * Guards a filtered image stretch against any change in its output, by hashing the drawn pixels
 * and comparing with stored values. Each case seeds a generator, makes random source pixels, then
 * has Stretched make the destination from the same generator and blit onto it. The order of those
 * random draws is therefore part of the expected values. A second check reduces the source to few
 * colours and compares a palette copy with an ARGB copy.
 */
#include "TestImages.h"
#include "VectorWidths.h"

#include <gtest/gtest.h>

#include <random>

namespace Vorn
{
namespace
{

// A picture of random colours whose alpha is opaque, or any with many at 0 and 255.
std::vector<uint32_t> RandomPixels(std::mt19937& random, int count, bool opaque)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    for (uint32_t& p : pixels)
    {
        // Unless opaque, a quarter of the pixels get alpha 255, a quarter 0 and the rest a random
        // value. Raw generator output is used because the standard fixes the sequence of mt19937
        // but not that of its distributions, so the hashes hold across libraries. Adding or
        // reordering calls changes every later pixel.
        const uint32_t pick = random() % 4;
        const uint32_t a = opaque || pick == 0 ? 255 : pick == 1 ? 0 : random() & 0xFF;
        p = a << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    }
    return pixels;
}

// Mixes in each pixel's bytes from low to high by shifting, so the result does not depend on the
// machine's byte order. The stored values depend on both constants and on this order.
uint64_t Hash(const std::vector<uint32_t>& pixels)
{
    uint64_t h = 1469598103934665603ull;
    for (const uint32_t p : pixels)
        for (int b = 0; b < 4; ++b)
            h = (h ^ ((p >> (8 * b)) & 0xFF)) * 1099511628211ull;
    return h;
}

struct StretchCase
{
    const char* name;
    int sourceWidth, sourceHeight;
    // Each is x, y, width, height: "twice" maps a 64 by 64 source to 128 by 128 at (10, 6). The
    // clip must stay within the 150 by 140 destination that Stretched makes.
    Rect dest, source, clip;
    bool opaqueSource, opaqueDest;
    uint64_t expected; // of the pixels this resampler has always drawn
};

// Enlarging and shrinking by whole and odd factors, either way in each direction,
// windows cut by the clip at every side (so that they start between source pixels),
// one-pixel sources and destinations, over opaque and translucent destinations.
const StretchCase kStretchCases[] = {
    {"twice",
     64,
     64,
     {10, 6, 128, 128},
     {0, 0, 64, 64},
     {0, 0, 150, 140},
     false,
     true,
     4729985346785568183u},
    {"one and a half",
     64,
     48,
     {3, 2, 96, 72},
     {0, 0, 64, 48},
     {0, 0, 150, 140},
     true,
     true,
     10608770075930877446u},
    {"odd enlarge",
     40,
     30,
     {0, 0, 131, 97},
     {2, 1, 37, 28},
     {0, 0, 150, 140},
     false,
     false,
     13239859290703829097u},
    {"half",
     64,
     64,
     {5, 5, 32, 32},
     {0, 0, 64, 64},
     {0, 0, 150, 140},
     false,
     true,
     5227248799389900972u},
    {"odd shrink",
     100,
     60,
     {1, 7, 37, 23},
     {0, 0, 100, 60},
     {0, 0, 150, 140},
     false,
     false,
     14419537744137781855u},
    {"wider, lower",
     50,
     50,
     {0, 0, 120, 20},
     {0, 0, 50, 50},
     {0, 0, 150, 140},
     false,
     true,
     14308964243733799995u},
    {"narrower, taller",
     30,
     40,
     {4, 0, 10, 100},
     {0, 0, 30, 40},
     {0, 0, 150, 140},
     true,
     false,
     13511096694943237909u},
    {"clipped left and top",
     64,
     48,
     {-7, -5, 90, 70},
     {3, 2, 40, 30},
     {0, 0, 150, 140},
     false,
     true,
     15872050544356097698u},
    {"clipped right and bottom",
     64,
     48,
     {80, 90, 90, 70},
     {0, 0, 64, 48},
     {20, 10, 120, 120},
     false,
     false,
     17123766551144271221u},
    {"clipped shrink",
     90,
     90,
     {-13, 4, 45, 45},
     {5, 5, 80, 80},
     {0, 0, 20, 30},
     false,
     true,
     4384375427655710335u},
    {"one column",
     1,
     20,
     {0, 0, 7, 45},
     {0, 0, 1, 20},
     {0, 0, 150, 140},
     false,
     true,
     15369178695872046429u},
    {"one row",
     20,
     1,
     {0, 0, 45, 7},
     {0, 0, 20, 1},
     {0, 0, 150, 140},
     false,
     false,
     8556649012226184745u},
    {"to one pixel",
     20,
     20,
     {9, 9, 1, 1},
     {0, 0, 20, 20},
     {0, 0, 150, 140},
     false,
     true,
     1164612363987539049u},
    {"to one column",
     20,
     20,
     {9, 9, 1, 33},
     {0, 0, 20, 20},
     {0, 0, 150, 140},
     false,
     true,
     7804314964826474415u},
};

std::vector<uint32_t> Stretched(const StretchCase& c, MemoryImage& source, std::mt19937& random)
{
    // This advances the caller's generator, so the source pixels must have been drawn from it
    // before the call.
    auto dest = MakeImage(150, 140, RandomPixels(random, 150 * 140, c.opaqueDest));
    dest->BlitStretched(&source, c.dest, c.source, c.clip, Color::White, BlendMode::Normal, false);
    return PixelsOf(*dest);
}

// The one-pass resampler draws what the two-pass one did, with every vector width; from
// a palette source as from the same pixels in ARGB.
TEST(FilteredStretch, DrawsTheSamePixelsAsEver)
{
    ForEachVectorWidth(
        [&]
        {
            for (const StretchCase& c : kStretchCases)
            {
                // Seeding anew for each case keeps it independent of the cases and vector widths
                // run before, so one stored hash serves them all. A 64 by 64 source gives the seed
                // 64 * 131 + 64 = 8448.
                std::mt19937 random(uint32_t(c.sourceWidth * 131 + c.sourceHeight));
                std::vector<uint32_t> pixels =
                    RandomPixels(random, c.sourceWidth * c.sourceHeight, c.opaqueSource);
                EXPECT_EQ(
                    Hash(Stretched(c, *MakeImage(c.sourceWidth, c.sourceHeight, pixels), random)),
                    c.expected)
                    << c.name;
                // At most 256 colours.
                for (uint32_t& p : pixels)
                    p = (p & 0xC0000000) | (p & 0x00030303) * 0x3F;
                // The pixels now have four levels in each of four channels, so at most 4^4 = 256
                // colours. Alpha keeps its top two bits, and each colour channel its low two bits
                // times 63, at most 189, so nothing carries into the next: 0xFF123456 becomes
                // 0xC07E007E.
                auto argb = MakeImage(c.sourceWidth, c.sourceHeight, pixels);
                auto palette = MakeImage(c.sourceWidth, c.sourceHeight, pixels);
                // A failure returns from the lambda, skipping the remaining cases of this pass.
                ASSERT_TRUE(palette->ConvertToPalette()) << c.name;
                // Both stretches need the same destination pixels, so each gets a generator in the
                // same state. With separate generators it also does not matter which argument is
                // evaluated first.
                const std::mt19937 state = random;
                std::mt19937 again = state;
                EXPECT_EQ(Stretched(c, *palette, again), Stretched(c, *argb, random)) << c.name;
            }
        });
}

} // namespace
} // namespace Vorn
