/*
 * Turns pairs of source pixels into weighted channel sums, adds rows of sums together and blends
 * the finished sums onto 32-bit destination pixels. The sums pass between calls in four planes, so
 * stride has to be at least n, or one plane overwrites the tail of another. Nothing divides by the
 * total weight: the weights of both passes have to multiply up to 65536 for a flat colour to
 * survive the final >> 16. With vector lanes built in, each public method gives whole groups to
 * the wide loops and the remaining pixels to its plain loop.
 */
#include "framework/graphics/StretchRow.h"

#include "framework/graphics/BlitRow.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/rasterizer/VectorLanes.h"

#include <algorithm>

namespace Vorn
{

// Entries are assigned, not added to, so planes needs no clearing. A left value of 200 at weight
// 192 and a right value of 100 at weight 64 store 38400 + 6400 = 44800, which is 175 times 256.
void StretchRow::FilterPairsPlain(int32_t* planes, int stride, const uint32_t* left,
                                  const uint32_t* right, const int32_t* leftWeights,
                                  const int32_t* rightWeights, int n)
{
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < n; ++j)
            planes[k * stride + j] = leftWeights[j] * int32_t((left[j] >> (8 * k)) & 0xFF) +
                                     rightWeights[j] * int32_t((right[j] >> (8 * k)) & 0xFF);
}

// Adds to what sums already holds, so the row has to be cleared before its first source row goes
// in.
void StretchRow::AccumulatePlain(int32_t* sums, const int32_t* row, int32_t weight, int n)
{
    for (int i = 0; i < n; ++i)
        sums[i] += weight * row[i];
}

namespace
{

// The blend of n destination pixels from the sums sumAt(k, j) of channel k of pixel j.
template <class SumAt> void WriteSums(uint32_t* dest, int n, SumAt sumAt)
{
    for (int j = 0; j < n; ++j)
    {
        // The sum stays signed through the shift, so a negative one is held to 0 instead of
        // becoming a huge unsigned value. A sum of 13107200 gives 200.
        auto channel = [&](int k) { return uint32_t(std::clamp(sumAt(k, j) >> 16, 0, 255)); };
        const uint32_t a = channel(3);
        if (a == 0)
            continue;
        const uint32_t d = dest[j];
        const uint32_t da = d >> 24;
        // The sums hold colours not yet multiplied by alpha, so that happens here: with a = 128,
        // 200 over 100 gives 100 + 50 = 150. Each term rounds down by itself, and at a = 255 a
        // source of 255 lands on 254; the lane form has to truncate in the same two places.
        auto mix = [a](uint32_t dc, uint32_t s) { return dc * (256 - a) / 256 + s * a / 256; };
        // Alpha closes part of the gap to 255: a = 128 over a destination alpha of 128 gives 128 +
        // 127 * 128 / 255 = 191.
        dest[j] = PixelBlend::Pack(da + (255 - da) * a / 255, mix(PixelBlend::Red(d), channel(2)),
                                   mix(PixelBlend::Green(d), channel(1)),
                                   mix(PixelBlend::Blue(d), channel(0)));
    }
}

} // namespace

void StretchRow::WritePlain(uint32_t* dest, const int32_t* planes, int stride, int n)
{
    WriteSums(dest, n, [&](int k, int j) { return planes[k * stride + j]; });
}

// Weighs and adds the two rows while blending, which gives the pixels of two AccumulatePlain calls
// into a cleared row followed by WritePlain, without needing that row.
void StretchRow::WritePairPlain(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                                const int32_t* second, int32_t secondWeight, int stride, int n)
{
    WriteSums(dest, n,
              [&](int k, int j)
              {
                  const int at = k * stride + j;
                  return firstWeight * first[at] + secondWeight * second[at];
              });
}

#ifdef VORN_VECTOR_LANES

namespace
{

using namespace Lanes;

// Handles whole groups only and returns how many pixels they covered: with eight lanes and n = 21
// it returns 16 and leaves five to the caller. Nothing at or past n is touched.
template <class V>
VORN_LANES_INLINE int FilterPairsLanes(int32_t* planes, int stride, const uint32_t* left,
                                       const uint32_t* right, const int32_t* leftWeights,
                                       const int32_t* rightWeights, int n)
{
    int j = 0;
    for (; j + Count<V> <= n; j += Count<V>)
    {
        const V l = Load<V>(left + j), r = Load<V>(right + j);
        // Weights may be negative: the low 32 bits of a product are the same for signed and
        // unsigned factors, so these lanes store the words the int32_t loop would.
        const V lw = Load<V>(reinterpret_cast<const uint32_t*>(leftWeights + j));
        const V rw = Load<V>(reinterpret_cast<const uint32_t*>(rightWeights + j));
        for (int k = 0; k < 4; ++k)
            Store(reinterpret_cast<uint32_t*>(planes + k * stride + j),
                  lw * ((l >> (8 * k)) & 0xFF) + rw * ((r >> (8 * k)) & 0xFF));
    }
    return j;
}

// The sums of the plain int32_t accumulators, which stay far below 2^31, on lanes that
// wrap.
template <class V>
VORN_LANES_INLINE int AccumulateLanes(int32_t* sums, const int32_t* row, int32_t weight, int n)
{
    // C++ lets int32_t memory be accessed through its unsigned counterpart, so the casts break no
    // aliasing rule.
    auto* to = reinterpret_cast<uint32_t*>(sums);
    const auto* from = reinterpret_cast<const uint32_t*>(row);
    const V w = Splat<V>(uint32_t(weight));
    int i = 0;
    for (; i + Count<V> <= n; i += Count<V>)
        Store(to + i, Load<V>(to + i) + w * Load<V>(from + i));
    return i;
}

// A channel from its sums: >> 16, held to 0..255.
template <class V> VORN_LANES_INLINE V StretchChannel(V sums)
{
    using Signed = typename Shape<V>::Signed;
    // The shift needs signed lanes to carry the sign, and negatives have to become 0 before Min:
    // compared as unsigned, -1 would be the largest value and come out as 255.
    const Signed shifted = Bits<Signed>(sums) >> 16;
    return Min(Bits<V>(Select(shifted > 0, shifted, Signed{})), Splat<V>(255));
}

// The blend of groups of destination pixels from the sums sumAt(k, j) of channel k of the
// group from pixel j.
template <class V, class SumAt>
VORN_LANES_INLINE int WriteSumsLanes(uint32_t* dest, int n, SumAt sumAt)
{
    int j = 0;
    for (; j + Count<V> <= n; j += Count<V>)
    {
        const V a = StretchChannel(sumAt(3, j));
        const V d = Load<V>(dest + j);
        const V da = d >> 24;
        // DivideBy255 has to round down like the plain / 255. The new alpha is at most 255, so the
        // shift by 24 loses nothing.
        V out = (da + DivideBy255((255 - da) * a)) << 24;
        for (int k = 0; k < 3; ++k)
        {
            const V dc = (d >> (8 * k)) & 0xFF;
            // The two truncated parts add up to at most 255, so the OR cannot spill into the next
            // channel.
            out |= (((dc * (256 - a)) >> 8) + ((StretchChannel(sumAt(k, j)) * a) >> 8)) << (8 * k);
        }
        // Lanes cannot skip single pixels, so the whole group is computed and pixels with an alpha
        // of 0 get their old value stored back.
        Store(dest + j, Select(a == 0, d, out));
    }
    return j;
}

// Sums read from planes, and the weighted sums of two rows of planes.
template <class V> struct PlaneSums
{
    const int32_t* planes;
    int stride;

    VORN_LANES_INLINE V operator()(int k, int j) const
    {
        return Load<V>(reinterpret_cast<const uint32_t*>(planes + k * stride + j));
    }
};

template <class V> struct PairSums
{
    PlaneSums<V> first, second;
    // The weights are spread over the lanes once per row, not once per group.
    V firstWeight, secondWeight;

    VORN_LANES_INLINE V operator()(int k, int j) const
    {
        return firstWeight * first(k, j) + secondWeight * second(k, j);
    }
};

// The wrappers fix the lane type, eight lanes here and sixteen in the AVX-512 ones. They may run
// only after BlitRow::InUse has allowed it, as in Widest, since the processor may lack the
// instructions.
VORN_TARGET_AVX2 int FilterPairsAvx2(int32_t* planes, int stride, const uint32_t* left,
                                     const uint32_t* right, const int32_t* leftWeights,
                                     const int32_t* rightWeights, int n)
{
    return FilterPairsLanes<U32x8>(planes, stride, left, right, leftWeights, rightWeights, n);
}

VORN_TARGET_AVX512 int FilterPairsAvx512(int32_t* planes, int stride, const uint32_t* left,
                                         const uint32_t* right, const int32_t* leftWeights,
                                         const int32_t* rightWeights, int n)
{
    return FilterPairsLanes<U32x16>(planes, stride, left, right, leftWeights, rightWeights, n);
}

VORN_TARGET_AVX2 int AccumulateAvx2(int32_t* sums, const int32_t* row, int32_t weight, int n)
{
    return AccumulateLanes<U32x8>(sums, row, weight, n);
}

VORN_TARGET_AVX512 int AccumulateAvx512(int32_t* sums, const int32_t* row, int32_t weight, int n)
{
    return AccumulateLanes<U32x16>(sums, row, weight, n);
}

VORN_TARGET_AVX2 int WriteAvx2(uint32_t* dest, const int32_t* planes, int stride, int n)
{
    return WriteSumsLanes<U32x8>(dest, n, PlaneSums<U32x8>{planes, stride});
}

VORN_TARGET_AVX512 int WriteAvx512(uint32_t* dest, const int32_t* planes, int stride, int n)
{
    return WriteSumsLanes<U32x16>(dest, n, PlaneSums<U32x16>{planes, stride});
}

template <class V>
VORN_LANES_INLINE PairSums<V> Pair(const int32_t* first, int32_t firstWeight, const int32_t* second,
                                   int32_t secondWeight, int stride)
{
    // The casts keep the bit pattern of a negative weight, which the wrapping products rely on.
    return {{first, stride},
            {second, stride},
            Splat<V>(uint32_t(firstWeight)),
            Splat<V>(uint32_t(secondWeight))};
}

VORN_TARGET_AVX2 int WritePairAvx2(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                                   const int32_t* second, int32_t secondWeight, int stride, int n)
{
    return WriteSumsLanes<U32x8>(dest, n,
                                 Pair<U32x8>(first, firstWeight, second, secondWeight, stride));
}

VORN_TARGET_AVX512 int WritePairAvx512(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                                       const int32_t* second, int32_t secondWeight, int stride,
                                       int n)
{
    return WriteSumsLanes<U32x16>(dest, n,
                                  Pair<U32x16>(first, firstWeight, second, secondWeight, stride));
}

// Runs the widest forms first, each over what is left while it is enough for it, and
// returns how much they did.
template <class Avx512, class Avx2> int Widest(int n, Avx512 avx512, Avx2 avx2)
{
    // With AVX-512 in use and n = 29, the first form does 16, the second 8 of the remaining 13,
    // and 24 is returned. For n below 16 the first form returns 0 by itself.
    int done = 0;
    if (BlitRow::InUse() == BlitRow::Vectors::Avx512)
        done = avx512(0);
    if (BlitRow::InUse() != BlitRow::Vectors::None && n - done >= 8)
        done += avx2(done);
    return done;
}

} // namespace

void StretchRow::FilterPairs(int32_t* planes, int stride, const uint32_t* left,
                             const uint32_t* right, const int32_t* leftWeights,
                             const int32_t* rightWeights, int n)
{
    const auto form = [&](auto run)
    {
        // run is captured by value because it is a parameter of the outer lambda and gone when
        // Widest makes the call; the references are to arguments that live until FilterPairs
        // returns.
        return [&, run](int at)
        {
            return run(planes + at, stride, left + at, right + at, leftWeights + at,
                       rightWeights + at, n - at);
        };
    };
    const int done = Widest(n, form(FilterPairsAvx512), form(FilterPairsAvx2));
    // Moving planes by done moves all four planes together, as each starts a fixed stride after
    // the last; stride itself has to stay unchanged.
    FilterPairsPlain(planes + done, stride, left + done, right + done, leftWeights + done,
                     rightWeights + done, n - done);
}

void StretchRow::Accumulate(int32_t* sums, const int32_t* row, int32_t weight, int n)
{
    const int done = Widest(
        n, [&](int at) { return AccumulateAvx512(sums + at, row + at, weight, n - at); },
        [&](int at) { return AccumulateAvx2(sums + at, row + at, weight, n - at); });
    // The tail has to start exactly at done, because a pixel handled twice would have its weighted
    // value added twice.
    AccumulatePlain(sums + done, row + done, weight, n - done);
}

void StretchRow::Write(uint32_t* dest, const int32_t* planes, int stride, int n)
{
    const int done = Widest(
        n, [&](int at) { return WriteAvx512(dest + at, planes + at, stride, n - at); },
        [&](int at) { return WriteAvx2(dest + at, planes + at, stride, n - at); });
    // Blending reads the destination back, so here too no pixel may be covered by both a vector
    // form and the tail.
    WritePlain(dest + done, planes + done, stride, n - done);
}

void StretchRow::WritePair(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                           const int32_t* second, int32_t secondWeight, int stride, int n)
{
    const int done = Widest(
        n,
        [&](int at)
        {
            return WritePairAvx512(dest + at, first + at, firstWeight, second + at, secondWeight,
                                   stride, n - at);
        },
        [&](int at)
        {
            return WritePairAvx2(dest + at, first + at, firstWeight, second + at, secondWeight,
                                 stride, n - at);
        });
    WritePairPlain(dest + done, first + done, firstWeight, second + done, secondWeight, stride,
                   n - done);
}

#else

// Without vector lanes in the build, the plain loops do the whole row behind the same public
// names.
void StretchRow::WritePair(uint32_t* dest, const int32_t* first, int32_t firstWeight,
                           const int32_t* second, int32_t secondWeight, int stride, int n)
{
    WritePairPlain(dest, first, firstWeight, second, secondWeight, stride, n);
}

void StretchRow::FilterPairs(int32_t* planes, int stride, const uint32_t* left,
                             const uint32_t* right, const int32_t* leftWeights,
                             const int32_t* rightWeights, int n)
{
    FilterPairsPlain(planes, stride, left, right, leftWeights, rightWeights, n);
}

void StretchRow::Accumulate(int32_t* sums, const int32_t* row, int32_t weight, int n)
{
    AccumulatePlain(sums, row, weight, n);
}

void StretchRow::Write(uint32_t* dest, const int32_t* planes, int stride, int n)
{
    WritePlain(dest, planes, stride, n);
}

#endif

} // namespace Vorn
