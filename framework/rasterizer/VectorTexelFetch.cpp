#include "framework/rasterizer/VectorTexelFetch.h"

#include "framework/rasterizer/TexelFetch.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VORN_VECTOR_FETCH 1
#endif

namespace Vorn
{

#ifdef VORN_VECTOR_FETCH

namespace
{

#define VORN_AVX2 __attribute__((target("avx2")))

using Store = VectorTexelFetch::Store;
constexpr int Width = VectorTexelFetch::Width;

// Largest index (exclusive) whose texels, extra words on, all lie inside; texture
// sizes beyond signed 32-bit indexes take the scalar path.
uint32_t FastLimit(const RasterTexture& texture, uint32_t extra)
{
    const int64_t last = int64_t{texture.texelCount} - extra;
    return texture.texelCount > 0x7FFFFFFF || last <= 0 ? 0 : static_cast<uint32_t>(last);
}

VORN_AVX2 inline __m256i Steps(int32_t start, int32_t step)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_add_epi32(_mm256_set1_epi32(start),
                            _mm256_mullo_epi32(lanes, _mm256_set1_epi32(step)));
}

// Unsigned index < limit in every lane.
VORN_AVX2 inline bool AllBelow(__m256i index, __m256i biasedLimit)
{
    const __m256i biased = _mm256_xor_si256(index, _mm256_set1_epi32(INT32_MIN));
    return _mm256_movemask_epi8(_mm256_cmpgt_epi32(biasedLimit, biased)) == -1;
}

// Two neighbouring texels from row + a and from row + b.
VORN_AVX2 inline __m128i LoadTwoPairs(const uint32_t* row, uint32_t a, uint32_t b)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a));
    return _mm_castps_si128(
        _mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(row + b)));
}

struct TexelPairs
{
    __m256i left;
    __m256i right;
};

// The texel pairs at row + at[i], split into left and right texels, with the pixels
// in the order 0 1 4 5 2 3 6 7.
VORN_AVX2 inline TexelPairs LoadPairs(const uint32_t* row, const uint32_t* at)
{
    const __m256i first =
        _mm256_inserti128_si256(_mm256_castsi128_si256(LoadTwoPairs(row, at[0], at[1])),
                                LoadTwoPairs(row, at[2], at[3]), 1);
    const __m256i second =
        _mm256_inserti128_si256(_mm256_castsi128_si256(LoadTwoPairs(row, at[4], at[5])),
                                LoadTwoPairs(row, at[6], at[7]), 1);
    const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
    return {_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)),
            _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD))};
}

// One texel's weight k (area times alpha, >> 16) and its channels times k in
// 16-bit lanes: red and blue in one word, alpha and green in the other.
struct Share
{
    __m256i k;
    __m256i redBlue;
    __m256i alphaGreen;
};

VORN_AVX2 inline Share Weigh(__m256i texel, __m256i area)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i k = _mm256_mulhi_epu16(area, _mm256_srli_epi32(texel, 24));
    const __m256i k2 = _mm256_or_si256(k, _mm256_slli_epi32(k, 16));
    return {k, _mm256_mullo_epi16(_mm256_and_si256(texel, lowBytes), k2),
            _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(texel, 8), lowBytes), k2)};
}

// The filtered colours at uh, vh (coordinates already less half a texel), whose
// base indexes are all inside.
VORN_AVX2 inline __m256i Bilinear(const RasterTexture& texture, __m256i uh, __m256i vh,
                                  __m256i index)
{
    alignas(32) uint32_t at[Width];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const TexelPairs upper = LoadPairs(texture.texels, at);
    const TexelPairs lower = LoadPairs(texture.texels + texture.width, at);
    const __m256i uq = _mm256_permute4x64_epi64(uh, 0xD8);
    const __m256i vq = _mm256_permute4x64_epi64(vh, 0xD8);

    // Fractions with the lowest bit forced to 1, and their complements: 16 bits each.
    const __m256i fraction = _mm256_set1_epi32(0xFFFE);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i whole = _mm256_set1_epi32(0x10000);
    const __m256i fx = _mm256_add_epi32(_mm256_and_si256(uq, fraction), one);
    const __m256i fy = _mm256_add_epi32(_mm256_and_si256(vq, fraction), one);
    const __m256i gx = _mm256_sub_epi32(whole, fx);
    const __m256i gy = _mm256_sub_epi32(whole, fy);

    const Share s00 = Weigh(upper.left, _mm256_mulhi_epu16(gx, gy));
    const Share s10 = Weigh(upper.right, _mm256_mulhi_epu16(fx, gy));
    const Share s01 = Weigh(lower.left, _mm256_mulhi_epu16(gx, fy));
    const Share s11 = Weigh(lower.right, _mm256_mulhi_epu16(fx, fy));
    const __m256i redBlue = _mm256_add_epi16(_mm256_add_epi16(s00.redBlue, s10.redBlue),
                                             _mm256_add_epi16(s01.redBlue, s11.redBlue));
    const __m256i alphaGreen = _mm256_add_epi16(_mm256_add_epi16(s00.alphaGreen, s10.alphaGreen),
                                                _mm256_add_epi16(s01.alphaGreen, s11.alphaGreen));
    const __m256i total =
        _mm256_add_epi32(_mm256_add_epi32(s00.k, s10.k), _mm256_add_epi32(s01.k, s11.k));
    const __m256i colour = _mm256_or_si256(
        _mm256_and_si256(_mm256_srli_epi32(redBlue, 8), _mm256_set1_epi32(0x00FF00FF)),
        _mm256_and_si256(alphaGreen, _mm256_set1_epi32(0xFF00)));
    return _mm256_permute4x64_epi64(_mm256_or_si256(_mm256_slli_epi32(total, 24), colour), 0xD8);
}

VORN_AVX2 inline __m256i Nearest(const RasterTexture& texture, __m256i index)
{
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texture.texels), index, 4);
}

int32_t Offset(int32_t start, int32_t step, uint32_t times)
{
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * times);
}

// One group through the scalar fetches, for groups that reach outside the texture.
void FetchScalar(const RasterTexture& texture, bool filter, int32_t u, int32_t v, int32_t du,
                 int32_t dv, uint32_t* out)
{
    for (int i = 0; i < Width; ++i)
    {
        const int32_t pu = Offset(u, du, i), pv = Offset(v, dv, i);
        out[i] = filter ? TexelFetch::FetchTexelBilinear(texture, pu, pv)
                        : TexelFetch::FetchTexelNearest(texture, pu, pv);
    }
}

template <bool Filter>
VORN_AVX2 VectorTexelFetch::Run FetchRunAvx2(const RasterTexture& texture, Store store, int32_t u,
                                             int32_t v, int32_t du, int32_t dv, int64_t count,
                                             uint32_t* pixels, uint32_t* sources)
{
    const __m256i width = _mm256_set1_epi32(static_cast<int32_t>(texture.width));
    const __m256i biasedLimit = _mm256_set1_epi32(
        static_cast<int32_t>(FastLimit(texture, Filter ? texture.width + 1 : 0) ^ 0x80000000u));
    const __m256i half = _mm256_set1_epi32(Filter ? 0x8000 : 0);
    const __m256i stepU =
        _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du) * Width));
    const __m256i stepV =
        _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv) * Width));
    const __m256i opaqueAlpha = _mm256_set1_epi32(239);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    __m256i uh = _mm256_sub_epi32(Steps(u, du), half);
    __m256i vh = _mm256_sub_epi32(Steps(v, dv), half);

    VectorTexelFetch::Run run;
    for (; run.stored + Width <= count; run.stored += Width)
    {
        __m256i index;
        if constexpr (Filter)
            index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vh, 16), width),
                                     _mm256_srai_epi32(uh, 16));
        else
            index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(vh, 16), width),
                                     _mm256_srli_epi32(uh, 16));
        __m256i result;
        if (AllBelow(index, biasedLimit))
        {
            result = Filter ? Bilinear(texture, uh, vh, index) : Nearest(texture, index);
        }
        else
        {
            alignas(32) uint32_t scalar[Width];
            const uint32_t at = static_cast<uint32_t>(run.stored);
            FetchScalar(texture, Filter, Offset(u, du, at), Offset(v, dv, at), du, dv, scalar);
            result = _mm256_load_si256(reinterpret_cast<const __m256i*>(scalar));
        }
        const bool opaque = store == Store::WhenOpaque &&
                            _mm256_movemask_epi8(_mm256_cmpgt_epi32(_mm256_srli_epi32(result, 24),
                                                                    opaqueAlpha)) == -1;
        if (store == Store::Always || opaque)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + run.stored),
                                _mm256_or_si256(result, alphaMask));
        }
        else
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(sources), result);
            run.pending = true;
            break;
        }
        uh = _mm256_add_epi32(uh, stepU);
        vh = _mm256_add_epi32(vh, stepV);
    }
    _mm256_zeroupper();
    return run;
}

#define VORN_AVX512 __attribute__((target("avx512f,avx512bw")))

// GCC 12's wide-vector headers start results from deliberately undefined values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

bool Avx512Available()
{
    static const bool available =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return available;
}

VORN_AVX512 inline __m512i Weigh512(__m512i texel, __m512i area, __m512i* redBlue,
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
VORN_AVX512 inline void LoadPairs512(const uint32_t* row, const uint32_t* at, __m512i* left,
                                     __m512i* right)
{
    const auto four = [row](const uint32_t* at) VORN_AVX512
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
VORN_AVX512 inline bool LoadSegment512(const RasterTexture& texture, __m512i index, __m512i vh,
                                       __m512i* t00, __m512i* t10, __m512i* t01, __m512i* t11)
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

// Stores groups of sixteen filtered colours for as long as each group lies inside the
// texture and, for WhenOpaque, is all opaque; returns the pixels stored.
VORN_AVX512 int64_t StoreBilinearRunAvx512(const RasterTexture& texture, Store store, int32_t u,
                                           int32_t v, int32_t du, int32_t dv, int64_t count,
                                           uint32_t* pixels)
{
    constexpr int Group = 16;
    const uint32_t limit = FastLimit(texture, texture.width + 1);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i half = _mm512_set1_epi32(0x8000);
    __m512i uh = _mm512_sub_epi32(
        _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(du))),
        half);
    __m512i vh = _mm512_sub_epi32(
        _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(dv))),
        half);
    const __m512i stepU =
        _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du) * Group));
    const __m512i stepV =
        _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv) * Group));
    const __m512i width = _mm512_set1_epi32(static_cast<int32_t>(texture.width));
    const __m512i fraction = _mm512_set1_epi32(0xFFFE);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i whole = _mm512_set1_epi32(0x10000);
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int32_t>(0xFF000000u));

    int64_t stored = 0;
    for (; stored + Group <= count; stored += Group)
    {
        const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(vh, 16), width),
                                               _mm512_srai_epi32(uh, 16));
        if (_mm512_cmplt_epu32_mask(index, _mm512_set1_epi32(static_cast<int32_t>(limit))) !=
            0xFFFF)
            break;
        __m512i t00, t10, t01, t11;
        if (!LoadSegment512(texture, index, vh, &t00, &t10, &t01, &t11))
        {
            alignas(64) uint32_t at[Group];
            _mm512_store_si512(at, index);
            LoadPairs512(texture.texels, at, &t00, &t10);
            LoadPairs512(texture.texels + texture.width, at, &t01, &t11);
        }

        const __m512i fx = _mm512_add_epi32(_mm512_and_si512(uh, fraction), one);
        const __m512i fy = _mm512_add_epi32(_mm512_and_si512(vh, fraction), one);
        const __m512i gx = _mm512_sub_epi32(whole, fx);
        const __m512i gy = _mm512_sub_epi32(whole, fy);
        __m512i redBlue = _mm512_setzero_si512(), alphaGreen = _mm512_setzero_si512();
        __m512i total = Weigh512(t00, _mm512_mulhi_epu16(gx, gy), &redBlue, &alphaGreen);
        total = _mm512_add_epi32(total,
                                 Weigh512(t10, _mm512_mulhi_epu16(fx, gy), &redBlue, &alphaGreen));
        total = _mm512_add_epi32(total,
                                 Weigh512(t01, _mm512_mulhi_epu16(gx, fy), &redBlue, &alphaGreen));
        total = _mm512_add_epi32(total,
                                 Weigh512(t11, _mm512_mulhi_epu16(fx, fy), &redBlue, &alphaGreen));
        if (store == Store::WhenOpaque &&
            _mm512_cmpgt_epu32_mask(total, _mm512_set1_epi32(239)) != 0xFFFF)
            break;
        const __m512i colour = _mm512_or_si512(
            _mm512_and_si512(_mm512_srli_epi32(redBlue, 8), _mm512_set1_epi32(0x00FF00FF)),
            _mm512_and_si512(alphaGreen, _mm512_set1_epi32(0xFF00)));
        _mm512_storeu_si512(pixels + stored, _mm512_or_si512(colour, alphaMask));
        uh = _mm512_add_epi32(uh, stepU);
        vh = _mm512_add_epi32(vh, stepV);
    }
    _mm256_zeroupper();
    return stored;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace

namespace
{
std::atomic<bool> enabled{true};
}

bool VectorTexelFetch::Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available && enabled.load(std::memory_order_relaxed);
}

void VectorTexelFetch::SetEnabled(bool on)
{
    enabled = on;
}

VectorTexelFetch::Run VectorTexelFetch::FetchRun(const RasterTexture& texture, bool filter,
                                                 Store store, int32_t u, int32_t v, int32_t du,
                                                 int32_t dv, int64_t count, uint32_t* pixels,
                                                 uint32_t* sources)
{
    if (!Available())
        return {};
    int64_t wide = 0;
    if (filter && store != Store::Never && Avx512Available())
    {
        wide = StoreBilinearRunAvx512(texture, store, u, v, du, dv, count, pixels);
        // The group the wide run stopped at goes through the narrow one.
        count = std::min<int64_t>(count - wide, 16);
        u = Offset(u, du, static_cast<uint32_t>(wide));
        v = Offset(v, dv, static_cast<uint32_t>(wide));
        pixels += wide;
    }
    Run run = filter ? FetchRunAvx2<true>(texture, store, u, v, du, dv, count, pixels, sources)
                     : FetchRunAvx2<false>(texture, store, u, v, du, dv, count, pixels, sources);
    run.stored += wide;
    return run;
}

#else

bool VectorTexelFetch::Available()
{
    return false;
}

void VectorTexelFetch::SetEnabled(bool) {}

VectorTexelFetch::Run VectorTexelFetch::FetchRun(const RasterTexture&, bool, Store, int32_t,
                                                 int32_t, int32_t, int32_t, int64_t, uint32_t*,
                                                 uint32_t*)
{
    return {};
}

#endif

} // namespace Vorn
