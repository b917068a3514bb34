#include "framework/graphics/StretchRow.h"
#include "VectorWidths.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace Vorn
{
namespace
{

// Rows of every length up to 40 pixels, from offsets 0 to 3, against the plain loops for
// every vector width: sums below 0 and beyond 255 << 16 among them, destination alphas
// of 0 and 255, weights up to the filter's 257.
TEST(StretchRow, VectorFormsMatchThePlainLoops)
{
    std::mt19937 random(53);
    const auto cell = [&random]
    {
        switch (random() % 4)
        {
        case 0:
            return -static_cast<int32_t>(random() % 0x40000);
        case 1:
            return static_cast<int32_t>(random() % 0x10000) + (255 << 16);
        default:
            return static_cast<int32_t>(random() % (256 << 16));
        }
    };
    const auto pixel = [&random]
    {
        const uint32_t pick = random() % 4;
        const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : random() & 0xFF;
        return a << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF);
    };
    ForEachVectorWidth(
        [&]
        {
            for (int n = 0; n <= 40; ++n)
            {
                const int offset = n % 4, stride = n + offset + 3;
                const size_t pixels = size_t(n + offset), sums = size_t(stride) * 4;
                std::vector<int32_t> planes(sums), row(sums);
                std::vector<int32_t> leftWeights(pixels), rightWeights(pixels);
                std::vector<uint32_t> dest(pixels), left(pixels), right(pixels);
                for (size_t i = 0; i < sums; ++i)
                {
                    planes[i] = cell();
                    row[i] = static_cast<int32_t>(random() % 0x10000);
                }
                for (size_t i = 0; i < pixels; ++i)
                {
                    dest[i] = pixel();
                    left[i] = pixel();
                    right[i] = pixel();
                    leftWeights[i] = static_cast<int32_t>(random() % 258);
                    rightWeights[i] = static_cast<int32_t>(random() % 258);
                }
                const int32_t weight = static_cast<int32_t>(random() % 257);

                std::vector<int32_t> accumulated = planes, accumulatedPlain = planes;
                StretchRow::Accumulate(accumulated.data() + offset, row.data() + offset, weight,
                                       n * 4);
                StretchRow::AccumulatePlain(accumulatedPlain.data() + offset, row.data() + offset,
                                            weight, n * 4);
                ASSERT_EQ(accumulated, accumulatedPlain) << "length " << n;

                std::vector<int32_t> filtered(sums), filteredPlain(sums);
                StretchRow::FilterPairs(filtered.data() + offset, stride, left.data() + offset,
                                        right.data() + offset, leftWeights.data() + offset,
                                        rightWeights.data() + offset, n);
                StretchRow::FilterPairsPlain(filteredPlain.data() + offset, stride,
                                             left.data() + offset, right.data() + offset,
                                             leftWeights.data() + offset,
                                             rightWeights.data() + offset, n);
                ASSERT_EQ(filtered, filteredPlain) << "length " << n;

                std::vector<uint32_t> written = dest, writtenPlain = dest;
                StretchRow::Write(written.data() + offset, planes.data() + offset, stride, n);
                StretchRow::WritePlain(writtenPlain.data() + offset, planes.data() + offset, stride,
                                       n);
                ASSERT_EQ(written, writtenPlain) << "length " << n;

                // Two rows of sums weighted straight into the pixels, as summed first.
                const int32_t secondWeight = static_cast<int32_t>(random() % 257);
                std::vector<int32_t> summed(sums, 0);
                StretchRow::AccumulatePlain(summed.data(), row.data(), weight, int(sums));
                StretchRow::AccumulatePlain(summed.data(), filteredPlain.data(), secondWeight,
                                            int(sums));
                std::vector<uint32_t> pair = dest, pairPlain = dest, viaSums = dest;
                StretchRow::WritePair(pair.data() + offset, row.data() + offset, weight,
                                      filteredPlain.data() + offset, secondWeight, stride, n);
                StretchRow::WritePairPlain(pairPlain.data() + offset, row.data() + offset, weight,
                                           filteredPlain.data() + offset, secondWeight, stride, n);
                StretchRow::WritePlain(viaSums.data() + offset, summed.data() + offset, stride, n);
                ASSERT_EQ(pair, pairPlain) << "length " << n;
                ASSERT_EQ(pairPlain, viaSums) << "length " << n;
            }
        });
}

} // namespace
} // namespace Vorn
