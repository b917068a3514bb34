/*
 * Compares the fast row blitters with their plain forms, pixel for pixel and with no tolerance.
 * Random rows of many lengths go through both forms from the same starting destination, and one
 * long row covers the alpha combinations of the Over blend. Both checks are handed to
 * ForEachVectorWidth, so they must not depend on state left by an earlier run.
 */
#include "framework/graphics/BlitRow.h"
#include "VectorWidths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace Vorn
{
namespace
{

// Rows mixing every alpha class, in blocks that are all transparent, all opaque or mixed,
// of lengths that leave every possible tail.
struct BlitRows
{
    std::vector<uint32_t> source;
    std::vector<uint32_t> dest;

    explicit BlitRows(int n, uint32_t seed)
    {
        // The standard fixes the output of this generator, so a seed gives the same row everywhere
        // and a failing length can be repeated.
        std::mt19937 random(seed);
        const uint32_t alphas[] = {0, 255, 1, 128, 254};
        uint32_t block = 0;
        for (int i = 0; i < n; ++i)
        {
            // One draw decides for eight pixels at a time: 0 makes them transparent, 1 opaque, 2
            // mixed. In a mixed block, picks 0 to 4 take a listed alpha and 5 to 7 a random one.
            if (i % 8 == 0)
                block = random() % 3;
            const uint32_t pick = random() % 8;
            const uint32_t a = block == 0   ? 0
                               : block == 1 ? 255
                               : pick < 5   ? alphas[pick]
                                            : random() & 0xFF;
            source.push_back(a << 24 | (random() & 0xFFFFFF));
            const uint32_t da = random() % 4 == 0 ? 255 : random() & 0xFF;
            dest.push_back(da << 24 | (random() & 0xFFFFFF));
        }
    }
};

// Runs both forms over lengths 0 to 99, the empty row included. They write in place, so each gets
// its own copy of the destination. The assertion leaves this function at the first difference,
// which reports the shortest failing length only.
template <class Fast, class Plain> void ExpectSame(Fast fast, Plain plain)
{
    for (int n = 0; n < 100; ++n)
    {
        BlitRows rows(n, uint32_t(n * 7919 + 1));
        std::vector<uint32_t> expected = rows.dest;
        std::vector<uint32_t> actual = rows.dest;
        plain(expected.data(), rows.source.data(), n);
        fast(actual.data(), rows.source.data(), n);
        ASSERT_EQ(actual, expected) << "length " << n;
    }
}

void CheckFastForms()
{
    // Copy is measured against std::copy; the other forms each have a plain twin.
    ExpectSame(BlitRow::Copy,
               [](uint32_t* d, const uint32_t* s, int n) { std::copy(s, s + n, d); });
    ExpectSame(BlitRow::Over, BlitRow::OverPlain);
    ExpectSame(BlitRow::OpaqueRunMix, BlitRow::OpaqueRunMixPlain);
    for (bool partial : {false, true})
    {
        ExpectSame([&](uint32_t* d, const uint32_t* s, int n)
                   { BlitRow::Additive(d, s, n, partial); },
                   [&](uint32_t* d, const uint32_t* s, int n)
                   { BlitRow::AdditivePlain(d, s, n, partial); });
        // The tints include all channels at 255 and all at 0, where rounding errors at the ends of
        // the range would show, as well as uneven values between.
        for (const Color& tint :
             {Color(255, 128, 0, 128), Color(17, 255, 200, 255), Color(255, 255, 255, 255),
              Color(0, 0, 0, 0), Color(90, 90, 90, 200), Color(201, 3, 77, 1)})
        {
            const BlitRow::Tint t(tint);
            ExpectSame([&](uint32_t* d, const uint32_t* s, int n)
                       { BlitRow::TintedOver(d, s, n, t); },
                       [&](uint32_t* d, const uint32_t* s, int n)
                       { BlitRow::TintedOverPlain(d, s, n, t); });
            ExpectSame([&](uint32_t* d, const uint32_t* s, int n)
                       { BlitRow::TintedAdditive(d, s, n, partial, t); },
                       [&](uint32_t* d, const uint32_t* s, int n)
                       { BlitRow::TintedAdditivePlain(d, s, n, partial, t); });
        }
    }
}

void CheckEveryAlphaPair()
{
    // Every source alpha over every destination alpha, channels at their extremes.
    std::vector<uint32_t> source;
    std::vector<uint32_t> dest;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t da = 0; da < 256; ++da)
        {
            // Odd source alphas take the first colour and even ones the second. The destination
            // alpha is merged into the low byte: it changes nothing where that is already 0xFF,
            // but for a = 2 and da = 0x80 the pixel is 0x0201FF80, so blue also varies.
            source.push_back(a << 24 | ((a * 7) & 1 ? 0xFF01FF : 0x01FF00) | da);
            dest.push_back(da << 24 | ((da * 3) & 1 ? 0x00FF7F : 0xFF0080));
        }
    std::vector<uint32_t> expected = dest;
    // All 65536 pairs go through in one call. The expected row was copied before this because Over
    // overwrites dest.
    BlitRow::OverPlain(expected.data(), source.data(), int(source.size()));
    BlitRow::Over(dest.data(), source.data(), int(source.size()));
    EXPECT_EQ(dest, expected);
}

TEST(BlitRow, FastFormsMatchThePlainArithmetic)
{
    ForEachVectorWidth([] { CheckFastForms(); });
}

TEST(BlitRow, OverCoversEveryAlphaPair)
{
    ForEachVectorWidth([] { CheckEveryAlphaPair(); });
}

} // namespace
} // namespace Vorn
