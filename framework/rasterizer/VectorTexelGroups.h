#pragma once

#include "framework/rasterizer/RasterTexture.h"
#include "framework/rasterizer/VectorLanes.h"

#include <algorithm>
#include <cstdint>

#ifdef VORN_VECTOR_LANES
#include <immintrin.h>

// GCC 12's wide-vector headers start results from deliberately undefined values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// Texel reads for groups of eight (AVX2) and sixteen (AVX-512) pixels, bit for bit the
// same as TexelFetch: the parts the vector fetch and the vector span fillers share.
namespace Vorn::TexelGroups
{

constexpr int Width = 8;

// Largest index (exclusive) whose texels, extra words on, all lie inside.
inline uint32_t FastLimit(const RasterTexture& texture, uint32_t extra)
{
    const int64_t last = int64_t{texture.texelCount} - extra;
    return last <= 0 ? 0 : static_cast<uint32_t>(last);
}

VORN_TARGET_AVX2 inline __m256i Steps(int32_t start, int32_t step)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(_mm256_set1_epi32(start),
                            _mm256_mullo_epi32(lanes, _mm256_set1_epi32(step)));
}

// Unsigned index < limit in every lane.
VORN_TARGET_AVX2 inline bool AllBelow(__m256i index, __m256i biasedLimit)
{
    const __m256i biased = _mm256_xor_si256(index, _mm256_set1_epi32(INT32_MIN));
    return _mm256_movemask_epi8(_mm256_cmpgt_epi32(biasedLimit, biased)) == -1;
}

// Two neighbouring texels from row + a and from row + b.
VORN_TARGET_AVX2 inline __m128i LoadTwoPairs(const uint32_t* row, uint32_t a, uint32_t b)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a));
    return _mm_castps_si128(
        _mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(row + b)));
}

// The four texels around each of eight pixels: left and right, upper and lower.
struct TexelQuad
{
    __m256i t00;
    __m256i t10;
    __m256i t01;
    __m256i t11;
};

// Two texel pairs per 128-bit half, (a b | e f) and (c d | g h), split into left and
// right texels in pixel order.
VORN_TARGET_AVX2 inline void SplitPairs(__m256i abef, __m256i cdgh, __m256i* left, __m256i* right)
{
    const __m256 x = _mm256_castsi256_ps(abef), y = _mm256_castsi256_ps(cdgh);
    *left = _mm256_castps_si256(_mm256_shuffle_ps(x, y, 0x88));
    *right = _mm256_castps_si256(_mm256_shuffle_ps(x, y, 0xDD));
}

VORN_TARGET_AVX2 inline __m256i LoadFourPairs(const uint32_t* row, const uint32_t* at)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(LoadTwoPairs(row, at[0], at[1])),
                                   LoadTwoPairs(row, at[4], at[5]), 1);
}

// The texels at the base indexes one by one; every index is inside.
VORN_TARGET_AVX2 inline TexelQuad LoadQuads(const RasterTexture& texture, __m256i index)
{
    alignas(32) uint32_t at[Width];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const uint32_t* lower = texture.texels + texture.width;
    TexelQuad q;
    SplitPairs(LoadFourPairs(texture.texels, at), LoadFourPairs(texture.texels, at + 2), &q.t00,
               &q.t10);
    SplitPairs(LoadFourPairs(lower, at), LoadFourPairs(lower, at + 2), &q.t01, &q.t11);
    return q;
}

// The eight words from on, picked by the offsets 0 to 7.
VORN_TARGET_AVX2 inline __m256i Pick(const uint32_t* from, __m256i offset)
{
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)),
                                       offset);
}

// Whether the eight indexes lie within eight of each other (a sprite drawn upright at
// its size or larger), so that the texels come from plain loads at the lowest index
// picked apart by permutes. The lowest index is expected in the lane first (all lanes
// the same) and below the limit, which keeps the loads' last words inside.
VORN_TARGET_AVX2 inline bool Segment(__m256i index, __m256i first, uint32_t limit, uint32_t* base,
                                     __m256i* offset)
{
    const __m256i lowest = _mm256_permutevar8x32_epi32(index, first);
    *base = static_cast<uint32_t>(_mm256_cvtsi256_si32(lowest));
    *offset = _mm256_sub_epi32(index, lowest);
    return *base < limit && _mm256_testz_si256(*offset, _mm256_set1_epi32(~7));
}

// Sums of the four texels' weights k (area times alpha >> 16, in both 16-bit halves)
// and of their channels times k: red and blue in the halves of one lane, green in
// the low half of the other.
struct Shares
{
    __m256i k;
    __m256i redBlue;
    __m256i green;
};

VORN_TARGET_AVX2 inline Shares Share(__m256i texel, __m256i area)
{
    const __m256i alphas =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i greens =
        _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1,
                         5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1);
    const __m256i k = _mm256_mulhi_epu16(area, _mm256_shuffle_epi8(texel, alphas));
    return {k, _mm256_mullo_epi16(_mm256_and_si256(texel, _mm256_set1_epi32(0x00FF00FF)), k),
            _mm256_mullo_epi16(_mm256_shuffle_epi8(texel, greens), k)};
}

VORN_TARGET_AVX2 inline Shares Add(const Shares& a, const Shares& b)
{
    return {_mm256_add_epi16(a.k, b.k), _mm256_add_epi16(a.redBlue, b.redBlue),
            _mm256_add_epi16(a.green, b.green)};
}

// A filtered colour without its alpha, and the total weight, the alpha, in the low
// byte of each lane.
struct Filtered
{
    __m256i colour;
    __m256i weight;
};

// The filtered colours from the texels and uh, vh, the coordinates less half a texel.
VORN_TARGET_AVX2 inline Filtered Bilinear(const TexelQuad& q, __m256i uh, __m256i vh)
{
    // The fractions in both 16-bit halves, with the lowest bit forced to 1 (which is
    // (f & 0xFFFE) + 1), and their complements 0x10000 - f (which for odd f is f ^ 0xFFFE).
    const __m256i lowHalves = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13,
                                               0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i complement = _mm256_set1_epi16(static_cast<int16_t>(0xFFFE));
    const __m256i fx = _mm256_or_si256(_mm256_shuffle_epi8(uh, lowHalves), one);
    const __m256i fy = _mm256_or_si256(_mm256_shuffle_epi8(vh, lowHalves), one);
    const __m256i gx = _mm256_xor_si256(fx, complement);
    const __m256i gy = _mm256_xor_si256(fy, complement);
    Shares sums = Share(q.t00, _mm256_mulhi_epu16(gx, gy));
    sums = Add(sums, Share(q.t10, _mm256_mulhi_epu16(fx, gy)));
    sums = Add(sums, Share(q.t01, _mm256_mulhi_epu16(gx, fy)));
    sums = Add(sums, Share(q.t11, _mm256_mulhi_epu16(fx, fy)));
    // Red and blue are the high bytes of their 16-bit sums, green the second byte of its.
    return {_mm256_or_si256(_mm256_srli_epi16(sums.redBlue, 8),
                            _mm256_and_si256(sums.green, _mm256_set1_epi32(0xFF00))),
            sums.k};
}

// The texels at the indexes, each 0 where its index is not below the texel count.
VORN_TARGET_AVX2 inline __m256i GatherInside(const RasterTexture& texture, __m256i index)
{
    const __m256i bias = _mm256_set1_epi32(INT32_MIN);
    const __m256i inside = _mm256_cmpgt_epi32(
        _mm256_set1_epi32(static_cast<int32_t>(texture.texelCount ^ 0x80000000u)),
        _mm256_xor_si256(index, bias));
    return _mm256_mask_i32gather_epi32(
        _mm256_setzero_si256(), reinterpret_cast<const int*>(texture.texels), index, inside, 4);
}

// The four texels around each pixel where some reach outside: those read as 0.
VORN_TARGET_AVX2 inline TexelQuad GatherQuads(const RasterTexture& texture, __m256i index)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i below =
        _mm256_add_epi32(index, _mm256_set1_epi32(static_cast<int32_t>(texture.width)));
    return {GatherInside(texture, index), GatherInside(texture, _mm256_add_epi32(index, one)),
            GatherInside(texture, below), GatherInside(texture, _mm256_add_epi32(below, one))};
}

// The four texels around each pixel: from row segments where they can, else one by
// one. A run's constants: the lane with the lowest index, the limit of the segment
// reads and the biased limit of the reads one by one.
VORN_TARGET_AVX2 inline TexelQuad FourTexels(const RasterTexture& texture, __m256i index,
                                             __m256i first, uint32_t segmentLimit,
                                             __m256i biasedLimit)
{
    uint32_t base;
    __m256i offset;
    if (Segment(index, first, segmentLimit, &base, &offset))
    {
        const uint32_t* top = texture.texels + base;
        const uint32_t* bottom = top + texture.width;
        return {Pick(top, offset), Pick(top + 1, offset), Pick(bottom, offset),
                Pick(bottom + 1, offset)};
    }
    return AllBelow(index, biasedLimit) ? LoadQuads(texture, index) : GatherQuads(texture, index);
}

VORN_TARGET_AVX2 inline __m256i OneTexel(const RasterTexture& texture, __m256i index, __m256i first,
                                         uint32_t segmentLimit)
{
    uint32_t base;
    __m256i offset;
    return Segment(index, first, segmentLimit, &base, &offset) ? Pick(texture.texels + base, offset)
                                                               : GatherInside(texture, index);
}

inline int32_t Offset(int32_t start, int32_t step, uint32_t times)
{
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * times);
}

// What a run of eight-wide fetches keeps: the texture (a copy, which stores to the
// pixels cannot alias), its width in every lane, the lane with the lowest index (the
// first when indexes grow along the run) and the limits of the fast reads.
struct Run8
{
    RasterTexture texture;
    __m256i width;
    __m256i first;
    __m256i biasedLimit;
    uint32_t segmentLimit;
};

VORN_TARGET_AVX2 inline Run8 MakeRun8(const RasterTexture& texture, bool filter, int32_t du,
                                      int32_t dv)
{
    return {texture, _mm256_set1_epi32(static_cast<int32_t>(texture.width)),
            _mm256_set1_epi32(int64_t{dv} * texture.width + du >= 0 ? 0 : Width - 1),
            _mm256_set1_epi32(
                static_cast<int32_t>(FastLimit(texture, texture.width + 1) ^ 0x80000000u)),
            FastLimit(texture, filter ? texture.width + Width : Width - 1)};
}

// Eight texels, or filtered colours, at the coordinates uh, vh (less half a texel when
// filtered): the colours (without alpha when filtered) and the alphas in the low byte
// of each lane.
template <bool Filter>
VORN_TARGET_AVX2 inline void FetchEight(const Run8& run, __m256i uh, __m256i vh, __m256i* colour,
                                        __m256i* alpha)
{
    if constexpr (Filter)
    {
        const __m256i index = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_srai_epi32(vh, 16), run.width), _mm256_srai_epi32(uh, 16));
        const Filtered filtered = Bilinear(
            FourTexels(run.texture, index, run.first, run.segmentLimit, run.biasedLimit), uh, vh);
        *colour = filtered.colour;
        *alpha = filtered.weight;
    }
    else
    {
        const __m256i index = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_srli_epi32(vh, 16), run.width), _mm256_srli_epi32(uh, 16));
        *colour = OneTexel(run.texture, index, run.first, run.segmentLimit);
        *alpha = _mm256_srli_epi32(*colour, 24);
    }
}

VORN_TARGET_AVX512 inline __m512i Weigh512(__m512i texel, __m512i area, __m512i* redBlue,
                                           __m512i* alphaGreen)
{
    const __m512i lowBytes = _mm512_set1_epi32(0x00FF00FF);
    const __m512i k = _mm512_mulhi_epu16(area, _mm512_srli_epi32(texel, 24));
    const __m512i k2 = _mm512_or_si512(k, _mm512_slli_epi32(k, 16));
    *redBlue =
        _mm512_add_epi16(*redBlue, _mm512_mullo_epi16(_mm512_and_si512(texel, lowBytes), k2));
    *alphaGreen = _mm512_add_epi16(
        *alphaGreen,
        _mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi32(texel, 8), lowBytes), k2));
    return k;
}

// The texel pairs at row + at[i] for sixteen pixels, split into left and right texels.
VORN_TARGET_AVX512 inline void LoadPairs512(const uint32_t* row, const uint32_t* at, __m512i* left,
                                            __m512i* right)
{
    const auto four = [row](const uint32_t* at) VORN_TARGET_AVX512
    {
        const __m256i low =
            _mm256_inserti128_si256(_mm256_castsi128_si256(LoadTwoPairs(row, at[0], at[1])),
                                    LoadTwoPairs(row, at[2], at[3]), 1);
        const __m256i high =
            _mm256_inserti128_si256(_mm256_castsi128_si256(LoadTwoPairs(row, at[4], at[5])),
                                    LoadTwoPairs(row, at[6], at[7]), 1);
        return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
    };
    const __m512i a = four(at), b = four(at + 8);
    const __m512i even =
        _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd =
        _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    *left = _mm512_permutex2var_epi32(a, even, b);
    *right = _mm512_permutex2var_epi32(a, odd, b);
}

// When the sixteen pixels read one pair of rows within 32 texels of each other (a
// sprite drawn upright, scaled by up to two), their texels come from four plain
// loads picked apart by permutes instead of thirty-two single reads.
VORN_TARGET_AVX512 inline bool LoadSegment512(const RasterTexture& texture, __m512i index,
                                              __m512i vh, __m512i* t00, __m512i* t10, __m512i* t01,
                                              __m512i* t11)
{
    const __m512i rows = _mm512_srai_epi32(vh, 16);
    if (_mm512_cmpeq_epi32_mask(rows, _mm512_permutexvar_epi32(_mm512_setzero_si512(), rows)) !=
        0xFFFF)
        return false;
    const uint32_t first = static_cast<uint32_t>(_mm512_cvtsi512_si32(index));
    const uint32_t last =
        static_cast<uint32_t>(_mm_extract_epi32(_mm512_extracti32x4_epi32(index, 3), 3));
    const uint32_t base = std::min(first, last);
    const __m512i offset = _mm512_sub_epi32(index, _mm512_set1_epi32(static_cast<int32_t>(base)));
    if (_mm512_cmple_epu32_mask(offset, _mm512_set1_epi32(30)) != 0xFFFF ||
        uint64_t{base} + texture.width + 32 > texture.texelCount)
        return false;
    const uint32_t* top = texture.texels + base;
    const uint32_t* bottom = top + texture.width;
    const __m512i next = _mm512_add_epi32(offset, _mm512_set1_epi32(1));
    const __m512i topLow = _mm512_loadu_si512(top), topHigh = _mm512_loadu_si512(top + 16);
    const __m512i bottomLow = _mm512_loadu_si512(bottom),
                  bottomHigh = _mm512_loadu_si512(bottom + 16);
    *t00 = _mm512_permutex2var_epi32(topLow, offset, topHigh);
    *t10 = _mm512_permutex2var_epi32(topLow, next, topHigh);
    *t01 = _mm512_permutex2var_epi32(bottomLow, offset, bottomHigh);
    *t11 = _mm512_permutex2var_epi32(bottomLow, next, bottomHigh);
    return true;
}

// Sixteen filtered colours at uh, vh (less half a texel) when every index lies below
// limit (FastLimit of width + 1), else false: the colours without alpha and the total
// weights, the alphas.
VORN_TARGET_AVX512 inline bool FilterSixteen(const RasterTexture& texture, uint32_t limit,
                                             __m512i uh, __m512i vh, __m512i* colour,
                                             __m512i* total)
{
    const __m512i width = _mm512_set1_epi32(static_cast<int32_t>(texture.width));
    const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vh, 16), width),
                                           _mm512_srai_epi32(uh, 16));
    if (_mm512_cmplt_epu32_mask(index, _mm512_set1_epi32(static_cast<int32_t>(limit))) != 0xFFFF)
        return false;
    __m512i t00, t10, t01, t11;
    if (!LoadSegment512(texture, index, vh, &t00, &t10, &t01, &t11))
    {
        alignas(64) uint32_t at[16];
        _mm512_store_si512(at, index);
        LoadPairs512(texture.texels, at, &t00, &t10);
        LoadPairs512(texture.texels + texture.width, at, &t01, &t11);
    }
    const __m512i fraction = _mm512_set1_epi32(0xFFFE);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i whole = _mm512_set1_epi32(0x10000);
    const __m512i fx = _mm512_add_epi32(_mm512_and_si512(uh, fraction), one);
    const __m512i fy = _mm512_add_epi32(_mm512_and_si512(vh, fraction), one);
    const __m512i gx = _mm512_sub_epi32(whole, fx);
    const __m512i gy = _mm512_sub_epi32(whole, fy);
    __m512i redBlue = _mm512_setzero_si512(), alphaGreen = _mm512_setzero_si512();
    __m512i sum = Weigh512(t00, _mm512_mulhi_epu16(gx, gy), &redBlue, &alphaGreen);
    sum = _mm512_add_epi32(sum, Weigh512(t10, _mm512_mulhi_epu16(fx, gy), &redBlue, &alphaGreen));
    sum = _mm512_add_epi32(sum, Weigh512(t01, _mm512_mulhi_epu16(gx, fy), &redBlue, &alphaGreen));
    sum = _mm512_add_epi32(sum, Weigh512(t11, _mm512_mulhi_epu16(fx, fy), &redBlue, &alphaGreen));
    *total = sum;
    *colour = _mm512_or_si512(
        _mm512_and_si512(_mm512_srli_epi32(redBlue, 8), _mm512_set1_epi32(0x00FF00FF)),
        _mm512_and_si512(alphaGreen, _mm512_set1_epi32(0xFF00)));
    return true;
}

// Sixteen texels at the coordinates u, v when their indexes lie within sixteen of the
// lowest, in the first lane when growing (else the last), and all inside: one load
// picked apart. False otherwise.
VORN_TARGET_AVX512 inline bool NearestSixteen(const RasterTexture& texture, __m512i u, __m512i v,
                                              bool growing, __m512i* texels)
{
    const __m512i index =
        _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srli_epi32(v, 16),
                                            _mm512_set1_epi32(static_cast<int32_t>(texture.width))),
                         _mm512_srli_epi32(u, 16));
    const __m512i lowest = _mm512_permutexvar_epi32(_mm512_set1_epi32(growing ? 0 : 15), index);
    const uint32_t base = static_cast<uint32_t>(_mm512_cvtsi512_si32(lowest));
    const __m512i offset = _mm512_sub_epi32(index, lowest);
    if (_mm512_cmple_epu32_mask(offset, _mm512_set1_epi32(15)) != 0xFFFF ||
        uint64_t{base} + 16 > texture.texelCount)
        return false;
    *texels = _mm512_permutexvar_epi32(offset, _mm512_loadu_si512(texture.texels + base));
    return true;
}

} // namespace Vorn::TexelGroups

#endif
