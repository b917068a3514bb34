#pragma once

#include <cstdint>

namespace Vorn
{

// The row loops of the filtered stretch. The accumulators of a row of destination pixels
// lie in four planes of stride entries each, blue, green, red and alpha; the vector forms
// (with the widths BlitRow has in use) give the same words as the plain ones.
class StretchRow
{
public:
    // The accumulators of n destination pixels from two source pixels each, left and
    // right: each channel's value times the pixel's left or right weight, summed.
    static void FilterPairs(int32_t* planes, int stride, const uint32_t* left,
                            const uint32_t* right, const int32_t* leftWeights,
                            const int32_t* rightWeights, int n);
    static void FilterPairsPlain(int32_t* planes, int stride, const uint32_t* left,
                                 const uint32_t* right, const int32_t* leftWeights,
                                 const int32_t* rightWeights, int n);

    // sums[i] += weight * row[i] for n accumulators.
    static void Accumulate(int32_t* sums, const int32_t* row, int32_t weight, int n);
    static void AccumulatePlain(int32_t* sums, const int32_t* row, int32_t weight, int n);

    // Blends n destination pixels from their accumulators: each channel the sum >> 16 held
    // to 0..255, an alpha of 0 leaving the pixel.
    static void Write(uint32_t* dest, const int32_t* planes, int stride, int n);
    static void WritePlain(uint32_t* dest, const int32_t* planes, int stride, int n);
    // The same from the sums of two rows of planes, first times firstWeight and second
    // times secondWeight.
    static void WritePair(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                          const int32_t* second, int32_t secondWeight, int stride, int n);
    static void WritePairPlain(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                               const int32_t* second, int32_t secondWeight, int stride, int n);
};

} // namespace Vorn
