/*
 * Mixes rows of 32-bit pixels, alpha in the top byte, into a destination row: source-over,
 * additive, tinted forms of both, opaque-destination runs and plain copies. On x86 the entry
 * points choose a loop by the vector level in current, which is detected at start-up and can be
 * lowered through Use. The mixing loops return how many pixels they finished, and a narrower loop,
 * in the end the plain one, takes the rest. A change to the arithmetic of one loop has to be made
 * in its counterparts too, or a pixel's colour would depend on its place in the row.
 */
#include "framework/graphics/BlitRow.h"

#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SaturationTable.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// GCC's 512-bit intrinsic headers trip these warnings on their own undefined operands (in this
// file only: it may share a translation unit with others).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#endif

namespace Vorn
{

namespace
{

// The clamp gives the range the 16-bit products of the vector loops rely on: 255 x 255 = 65025
// still fits an unsigned lane.
uint32_t BlitChannel(int32_t value)
{
    return uint32_t(std::clamp(value, 0, 255));
}

} // namespace

// The comparison for grey uses the clamped members, so 300, 255, 255 counts as grey. Members are
// initialised in declaration order, so grey has to stay declared after the three channels.
BlitRow::Tint::Tint(const Color& color)
    : red(BlitChannel(color.red)), green(BlitChannel(color.green)), blue(BlitChannel(color.blue)),
      alpha(BlitChannel(color.alpha)), grey(red == green && green == blue)
{
}

// Only the alpha of a run's first pixel is looked at, so a run must not mix pixels of alpha 0 or
// 255 with others. Without runs each pixel is a run of its own. An entry that is reached must be
// at least 1, because i advances by it.
void BlitRow::OpaqueDest(uint32_t* dest, const uint32_t* source, const uint8_t* runs, int n)
{
    int i = 0;
    while (i < n)
    {
        // The cap keeps a run that goes on beyond the end of this row inside it: an entry of 10
        // with 4 pixels left gives 4.
        const int run = runs ? std::min<int>(runs[i], n - i) : 1;
        const uint32_t alpha = source[i] >> 24;
        if (alpha == 255)
            Copy(dest + i, source + i, run);
        else if (alpha != 0)
            OpaqueRunMix(dest + i, source + i, run);
        i += run;
    }
}

void BlitRow::OverPlain(uint32_t* dest, const uint32_t* source, int n)
{
    for (int i = 0; i < n; ++i)
        dest[i] = PixelBlend::OverBlit(dest[i], source[i], source[i] >> 24);
}

void BlitRow::OpaqueRunMixPlain(uint32_t* dest, const uint32_t* source, int n)
{
    for (int i = 0; i < n; ++i)
        dest[i] = PixelBlend::OpaqueRunMix(dest[i], source[i]);
}

void BlitRow::TintedOverPlain(uint32_t* dest, const uint32_t* source, int n, const Tint& tint)
{
    for (int i = 0; i < n; ++i)
    {
        const uint32_t s = source[i];
        // Source and tint alpha multiply, truncated: 128 with 128 gives 16384 / 255 = 64. A
        // product below 255 gives 0, and the pixel is skipped, which also keeps the weight below
        // from being computed for an outA of 0.
        const uint32_t a = (s >> 24) * tint.alpha / 255;
        if (a == 0)
            continue;
        const uint32_t d = dest[i];
        const uint32_t outA = PixelBlend::OverAlpha(d >> 24, a);
        // The products stay undivided here, up to 65025, so that the mix decides where to
        // truncate; tint.grey takes part in that choice.
        const PixelBlend::Scaled scaled{PixelBlend::Red(s) * tint.red,
                                        PixelBlend::Green(s) * tint.green,
                                        PixelBlend::Blue(s) * tint.blue};
        dest[i] = (outA << 24) |
                  PixelBlend::TintedBlitMix(d, scaled, PixelBlend::OverWeight(a, outA), tint.grey);
    }
}

void BlitRow::AdditivePlain(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha)
{
    // Both summands of an index are at most 255, so no index exceeds 510.
    const uint8_t* sat = SaturationTable::Get();
    for (int i = 0; i < n; ++i)
    {
        const uint32_t s = source[i];
        const uint32_t d = dest[i];
        uint32_t r = PixelBlend::Red(s);
        uint32_t g = PixelBlend::Green(s);
        uint32_t b = PixelBlend::Blue(s);
        if (partialAlpha)
        {
            const uint32_t a = s >> 24;
            // Dividing by 256 rather than 255 darkens even opaque pixels slightly: 255 x 255 / 256
            // = 254. With partialAlpha false the alpha byte is ignored and the channel enters
            // whole.
            r = r * a / 256;
            g = g * a / 256;
            b = b * a / 256;
        }
        // The destination keeps its own alpha; only its colour gets brighter.
        dest[i] = PixelBlend::Pack(d >> 24, sat[PixelBlend::Red(d) + r],
                                   sat[PixelBlend::Green(d) + g], sat[PixelBlend::Blue(d) + b]);
    }
}

void BlitRow::TintedAdditivePlain(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                                  const Tint& tint)
{
    const uint8_t* sat = SaturationTable::Get();
    // The tint's alpha is folded into its channels once per row, truncated: alpha 128 with red 200
    // gives 25600 / 255 = 100. TintedAdditive passes the same three factors to the vector loop.
    const uint32_t tr = tint.alpha * tint.red / 255;
    const uint32_t tg = tint.alpha * tint.green / 255;
    const uint32_t tb = tint.alpha * tint.blue / 255;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t s = source[i];
        const uint32_t d = dest[i];
        uint32_t r = PixelBlend::Red(s) * tr;
        uint32_t g = PixelBlend::Green(s) * tg;
        uint32_t b = PixelBlend::Blue(s) * tb;
        if (partialAlpha)
        {
            const uint32_t a = s >> 24;
            // Tint and alpha share one truncating division. Channel 200 with factor 100 and alpha
            // 128 gives 20000 x 128 / 65536 = 39.
            r = r * a / 65536;
            g = g * a / 65536;
            b = b * a / 65536;
        }
        else
        {
            r /= 256;
            g /= 256;
            b /= 256;
        }
        dest[i] = PixelBlend::Pack(d >> 24, sat[PixelBlend::Red(d) + r],
                                   sat[PixelBlend::Green(d) + g], sat[PixelBlend::Blue(d) + b]);
    }
}

#if defined(__x86_64__) || defined(__i386__)

// The attribute lets a single function use these instructions whatever flags the file is compiled
// with. Such a function may run only after Detect has found the feature.
#define VORN_AVX2 __attribute__((target("avx2")))
#define VORN_AVX512 __attribute__((target("avx512f,avx512bw")))

namespace
{

BlitRow::Vectors Detect()
{
    // The queries below read what this call sets up. Detect also runs during static
    // initialisation, so it does not count on that having happened.
    __builtin_cpu_init();
    // Both features are needed: the 512-bit loops work on bytes and 16-bit lanes as well as on
    // 32-bit ones.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return BlitRow::Vectors::Avx512;
    if (__builtin_cpu_supports("avx2"))
        return BlitRow::Vectors::Avx2;
    return BlitRow::Vectors::None;
}

// The level the entry points consult. It is a plain variable, so Use must not run while another
// thread is drawing.
BlitRow::Vectors current = Detect();

// Each vector loop does whole groups of pixels and returns how many it did; it clears
// the upper register halves before the plain code that follows runs.

// Pixels unpacked to 16-bit lanes (blue, green, red, alpha per pixel): the alpha of each
// pixel in all four of its lanes.
VORN_AVX2 inline __m256i SpreadAlpha(__m256i lanes)
{
    // The selector 0xFF repeats word 3, the alpha, over four lanes: first for the low pixel of
    // each 128-bit half, then for the high one.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

// The blit mix on unpacked pixels: red and green (d k + s w) >> 8, blue
// (d k >> 8) + (s w >> 8), with k = 256 - w. No sum leaves 16 bits.
VORN_AVX2 inline __m256i BlitMix(__m256i d, __m256i s, __m256i w)
{
    // Because k and w add up to 256, p + q is at most 255 x 256 = 65280. A weight above 256 would
    // break that bound.
    const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    const __m256i p = _mm256_mullo_epi16(d, k);
    const __m256i q = _mm256_mullo_epi16(s, w);
    const __m256i exact = _mm256_srli_epi16(_mm256_add_epi16(p, q), 8);
    const __m256i split = _mm256_add_epi16(_mm256_srli_epi16(p, 8), _mm256_srli_epi16(q, 8));
    // The mask 0x11 takes lanes 0 and 4 of each half, the blue ones, from split. Truncating twice
    // can lose one: d = 101, s = 201, w = 128 gives 151 in exact and 150 in split.
    return _mm256_blend_epi16(exact, split, 0x11);
}

// Eight pixels mixed with eight weights held in the alpha bytes of weights.
VORN_AVX2 inline __m256i MixEight(__m256i d, __m256i s, __m256i weights)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = BlitMix(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero),
                                SpreadAlpha(_mm256_unpacklo_epi8(weights, zero)));
    const __m256i high = BlitMix(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero),
                                 SpreadAlpha(_mm256_unpackhi_epi8(weights, zero)));
    // Unpacking and packing both work within 128-bit halves, so the pixels return to their
    // original order. The lanes hold at most 255, so the pack does not saturate.
    return _mm256_packus_epi16(low, high);
}

VORN_AVX2 int OpaqueRunMixAvx2(uint32_t* dest, const uint32_t* source, int n)
{
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000));
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        // The source serves as its own weights: over an opaque destination outA is 255 and 255 a /
        // outA is simply a, so the division of OverAvx2 is not needed. The alpha bytes get mixed
        // as well and are then set to 255.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i),
                            _mm256_or_si256(MixEight(d, s, s), opaque));
    }
    _mm256_zeroupper();
    return i;
}

VORN_AVX2 int OverAvx2(uint32_t* dest, const uint32_t* source, int n)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i alphaBits = _mm256_set1_epi32(int32_t(0xFF000000));
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        // True when no pixel of the group has an alpha bit set. The destination is then not even
        // read, but i still advances, so the group counts as done.
        if (_mm256_testz_si256(s, alphaBits))
            continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i da = _mm256_srli_epi32(d, 24);
        // outA = da + (255 - da) a / 255, the division exact for products up to 65025.
        const __m256i x = _mm256_mullo_epi16(_mm256_sub_epi32(full, da), a);
        // The quotient by 255 is (x + 1 + (x >> 8)) >> 8. For x = 65025 that is 65280 >> 8 = 255,
        // and for x = 254 it is 255 >> 8 = 0.
        const __m256i q = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(x, one), _mm256_srli_epi32(x, 8)), 8);
        const __m256i outA = _mm256_add_epi32(da, q);
        // W = 255 a / outA: the float quotient of such small integers truncates exactly.
        const __m256 numerator = _mm256_cvtepi32_ps(_mm256_mullo_epi16(a, full));
        // outA is 0 only where both alphas are 0; the lower limit of 1 keeps 0 / 0 out of the
        // division and makes w 0 there.
        const __m256 denominator = _mm256_cvtepi32_ps(_mm256_max_epi32(outA, one));
        // Alpha 128 over alpha 128: q = 127 x 128 / 255 = 63, outA = 191 and w = 32640 / 191 =
        // 170. Since outA is never below a, w stays within 255.
        const __m256i w = _mm256_cvttps_epi32(_mm256_div_ps(numerator, denominator));
        // MixEight reads its weights from the alpha bytes, hence the shift by 24. The alpha it
        // mixes is of no use and makes way for outA.
        const __m256i mixed = _mm256_or_si256(
            _mm256_andnot_si256(alphaBits, MixEight(d, s, _mm256_slli_epi32(w, 24))),
            _mm256_slli_epi32(outA, 24));
        const __m256i keep = _mm256_cmpeq_epi32(a, zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i),
                            _mm256_blendv_epi8(mixed, d, keep));
    }
    _mm256_zeroupper();
    return i;
}

// One half of the pixels, unpacked, scaled as the additive blit wants them.
VORN_AVX2 inline __m256i ScaleAdditive(__m256i lanes, bool partialAlpha, bool tinted, __m256i tint)
{
    // Reached only with partialAlpha set, because AdditiveSourceTerms returns early when there is
    // neither tint nor alpha to apply.
    if (!tinted)
        return _mm256_srli_epi16(_mm256_mullo_epi16(lanes, SpreadAlpha(lanes)), 8);
    const __m256i product = _mm256_mullo_epi16(lanes, tint);
    // The high half of the 16-bit product is the division by 65536 that TintedAdditivePlain does.
    // It needs the unsigned form, as product can exceed 32767.
    if (partialAlpha)
        return _mm256_mulhi_epu16(product, SpreadAlpha(lanes));
    return _mm256_srli_epi16(product, 8);
}

// Source channels scaled as the additive blit wants them, alpha byte cleared.
VORN_AVX2 inline __m256i AdditiveSourceTerms(__m256i s, bool partialAlpha, bool tinted,
                                             __m256i tint)
{
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    if (!partialAlpha && !tinted)
        return _mm256_and_si256(s, colour);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = ScaleAdditive(_mm256_unpacklo_epi8(s, zero), partialAlpha, tinted, tint);
    const __m256i high = ScaleAdditive(_mm256_unpackhi_epi8(s, zero), partialAlpha, tinted, tint);
    // After untinted scaling the alpha lanes hold a x a >> 8. They have to be cleared, or the
    // saturating add would change the destination's alpha.
    return _mm256_and_si256(_mm256_packus_epi16(low, high), colour);
}

VORN_AVX2 int AdditiveAvx2(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                           bool tinted, uint32_t red, uint32_t green, uint32_t blue)
{
    // Listed from the lowest lane up, in the order of unpacked pixels. The factors must not exceed
    // 255, or channel times factor would leave 16 bits.
    const __m256i tint =
        _mm256_setr_epi16(int16_t(blue), int16_t(green), int16_t(red), 0, int16_t(blue),
                          int16_t(green), int16_t(red), 0, int16_t(blue), int16_t(green),
                          int16_t(red), 0, int16_t(blue), int16_t(green), int16_t(red), 0);
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + i));
        // The saturating byte add takes the place of the table lookup in the plain loops: 200 +
        // 100 stops at 255.
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(dest + i),
            _mm256_adds_epu8(d, AdditiveSourceTerms(s, partialAlpha, tinted, tint)));
    }
    _mm256_zeroupper();
    return i;
}

// The 512-bit forms keep red and blue (the even bytes) and green and alpha (the odd
// bytes) in separate 16-bit lanes instead of unpacking.

// Each pixel's alpha in both of its 16-bit lanes.
VORN_AVX512 inline __m512i WeightPairs(__m512i words)
{
    // In each 16-bit lane the low selector byte picks an alpha (byte 3, 7, 11 or 15) and 0x80
    // writes a zero above it. The shuffle indexes within each 128-bit part, so one pattern serves
    // all four.
    const __m512i spread = _mm512_set4_epi32(0x800F800F, 0x800B800B, 0x80078007, 0x80038003);
    return _mm512_shuffle_epi8(words, spread);
}

// Blit mix of sixteen pixels with the weights in both 16-bit lanes of each pixel; the
// alpha bytes of the result are left to the caller.
VORN_AVX512 inline __m512i MixSixteen(__m512i d, __m512i s, __m512i w)
{
    const __m512i low = _mm512_set1_epi32(0x00FF00FF);
    const __m512i k = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
    // Blue and red.
    const __m512i p = _mm512_mullo_epi16(_mm512_and_si512(d, low), k);
    const __m512i q = _mm512_mullo_epi16(_mm512_and_si512(s, low), w);
    const __m512i exact = _mm512_srli_epi16(_mm512_add_epi16(p, q), 8);
    const __m512i split = _mm512_add_epi16(_mm512_srli_epi16(p, 8), _mm512_srli_epi16(q, 8));
    // The set bits are the even lanes, which hold blue; they take the twice truncated sum, as in
    // BlitMix. Red, in the odd lanes, takes the exact one.
    const __m512i blueRed = _mm512_mask_blend_epi16(0x55555555, exact, split);
    // Green (and a byte of no use in the alpha place).
    const __m512i p2 = _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), k);
    const __m512i q2 = _mm512_mullo_epi16(_mm512_srli_epi16(s, 8), w);
    const __m512i green = _mm512_srli_epi16(_mm512_add_epi16(p2, q2), 8);
    return _mm512_or_si512(blueRed, _mm512_slli_epi16(green, 8));
}

// The 512-bit loops take every pixel: whole groups of sixteen, then the rest loaded and
// stored through a lane mask.
VORN_AVX512 inline __mmask16 Lanes(int left)
{
    // Three pixels left give the mask 0b111. The loops pass 1 to 15; the shift needs a count below
    // 32.
    return __mmask16((1u << left) - 1);
}

VORN_AVX512 inline void OpaqueRunMixSixteen(uint32_t* dest, const uint32_t* source, __mmask16 lanes)
{
    // Pixels outside the mask load as zero without their memory being touched, so a row may end
    // right at the end of its buffer.
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, source);
    const __m512i d = _mm512_maskz_loadu_epi32(lanes, dest);
    const __m512i mixed = MixSixteen(d, s, WeightPairs(s));
    _mm512_mask_storeu_epi32(dest, lanes,
                             _mm512_or_si512(mixed, _mm512_set1_epi32(int32_t(0xFF000000))));
}

VORN_AVX512 int OpaqueRunMixAvx512(uint32_t* dest, const uint32_t* source, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        OpaqueRunMixSixteen(dest + i, source + i, 0xFFFF);
    if (i < n)
        OpaqueRunMixSixteen(dest + i, source + i, Lanes(n - i));
    _mm256_zeroupper();
    // The masked step has taken the tail too, so nothing is left for the narrower loops.
    return n;
}

VORN_AVX512 inline void OverSixteen(uint32_t* dest, const uint32_t* source, __mmask16 lanes)
{
    const __m512i full = _mm512_set1_epi32(255);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i alphaBits = _mm512_set1_epi32(int32_t(0xFF000000));
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, source);
    // Pixels outside lanes were loaded as zero and fail this test as well. That makes drawn a
    // subset of lanes, so it can serve alone as the mask of the store.
    const __mmask16 drawn = _mm512_test_epi32_mask(s, alphaBits);
    if (drawn == 0)
        return;
    const __m512i d = _mm512_maskz_loadu_epi32(lanes, dest);
    const __m512i a = _mm512_srli_epi32(s, 24);
    const __m512i da = _mm512_srli_epi32(d, 24);
    // outA = da + (255 - da) a / 255, the division exact for products up to 65025.
    const __m512i x = _mm512_mullo_epi16(_mm512_sub_epi32(full, da), a);
    const __m512i q =
        _mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(x, one), _mm512_srli_epi32(x, 8)), 8);
    const __m512i outA = _mm512_add_epi32(da, q);
    // W = 255 a / outA: the float quotient of such small integers truncates exactly.
    const __m512 numerator = _mm512_cvtepi32_ps(_mm512_mullo_epi16(a, full));
    const __m512 denominator = _mm512_cvtepi32_ps(_mm512_max_epi32(outA, one));
    const __m512i w = _mm512_cvttps_epi32(_mm512_div_ps(numerator, denominator));
    // MixSixteen wants the weight in both 16-bit lanes of a pixel: 170 becomes 0x00AA00AA.
    const __m512i pairs = _mm512_or_si512(w, _mm512_slli_epi32(w, 16));
    const __m512i mixed = _mm512_or_si512(_mm512_andnot_si512(alphaBits, MixSixteen(d, s, pairs)),
                                          _mm512_slli_epi32(outA, 24));
    _mm512_mask_storeu_epi32(dest, drawn, mixed);
}

VORN_AVX512 int OverAvx512(uint32_t* dest, const uint32_t* source, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        OverSixteen(dest + i, source + i, 0xFFFF);
    if (i < n)
        OverSixteen(dest + i, source + i, Lanes(n - i));
    _mm256_zeroupper();
    return n;
}

// c a / 256 for the three colour bytes of sixteen pixels, the alpha byte 0: the high
// halves of (c << 8) x a.
VORN_AVX512 inline __m512i AlphaScaled(__m512i s)
{
    const __m512i alpha = WeightPairs(s);
    // The shift pushes the neighbouring green or alpha byte out of the lane and leaves c x 256.
    // With c = 200 and a = 128 the high half of 51200 x 128 is 100.
    const __m512i blueRed = _mm512_mulhi_epu16(_mm512_slli_epi16(s, 8), alpha);
    // Green already sits in the upper byte of its lane, so masking is enough. The mask also
    // removes the alpha, which leaves that byte 0 in the result.
    const __m512i green =
        _mm512_mulhi_epu16(_mm512_and_si512(s, _mm512_set1_epi32(0x0000FF00)), alpha);
    return _mm512_or_si512(blueRed, _mm512_slli_epi16(green, 8));
}

VORN_AVX512 inline void AdditiveSixteen(uint32_t* dest, const uint32_t* source, __mmask16 lanes,
                                        bool partialAlpha)
{
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, source);
    __m512i terms = _mm512_and_si512(s, _mm512_set1_epi32(0x00FFFFFF));
    if (partialAlpha)
    {
        // A group of transparent pixels adds nothing.
        if (_mm512_test_epi32_mask(s, _mm512_set1_epi32(int32_t(0xFF000000))) == 0)
            return;
        terms = AlphaScaled(s);
    }
    const __m512i d = _mm512_maskz_loadu_epi32(lanes, dest);
    _mm512_mask_storeu_epi32(dest, lanes, _mm512_adds_epu8(d, terms));
}

VORN_AVX512 int AdditiveAvx512(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        AdditiveSixteen(dest + i, source + i, 0xFFFF, partialAlpha);
    if (i < n)
        AdditiveSixteen(dest + i, source + i, Lanes(n - i), partialAlpha);
    _mm256_zeroupper();
    return n;
}

// x / 255 for 0 <= x <= 65025, in 32-bit lanes.
VORN_AVX512 inline __m512i DivideBy255(__m512i x)
{
    const __m512i one = _mm512_set1_epi32(1);
    return _mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(x, one), _mm512_srli_epi32(x, 8)),
                             8);
}

VORN_AVX512 inline __m512i BlitChannel(__m512i pixels, int shift)
{
    // Shares its name with the scalar clamp above, but isolates one channel per 32-bit lane: a
    // shift of 16 gives red, 8 green and 0 blue.
    return _mm512_and_si512(_mm512_srli_epi32(pixels, shift), _mm512_set1_epi32(0xFF));
}

// s t w for one channel: s t fits 16 bits, its product with w needs 32.
VORN_AVX512 inline __m512i TintedWeighted(__m512i s, int shift, uint32_t t, __m512i w)
{
    return _mm512_mullo_epi32(
        _mm512_mullo_epi16(BlitChannel(s, shift), _mm512_set1_epi32(int32_t(t))), w);
}

VORN_AVX512 inline void TintedOverSixteen(uint32_t* dest, const uint32_t* source, __mmask16 lanes,
                                          const BlitRow::Tint& tint)
{
    const __m512i full = _mm512_set1_epi32(255);
    const __m512i s = _mm512_maskz_loadu_epi32(lanes, source);
    const __m512i a = DivideBy255(
        _mm512_mullo_epi16(_mm512_srli_epi32(s, 24), _mm512_set1_epi32(int32_t(tint.alpha))));
    // The test is on the tinted alpha, not the source's: alpha 1 under a tint alpha of 254
    // truncates to 0 and the pixel is skipped, as in TintedOverPlain.
    const __mmask16 drawn = _mm512_test_epi32_mask(a, a);
    if (drawn == 0)
        return;
    const __m512i d = _mm512_maskz_loadu_epi32(lanes, dest);
    const __m512i da = _mm512_srli_epi32(d, 24);
    const __m512i outA =
        _mm512_add_epi32(da, DivideBy255(_mm512_mullo_epi16(_mm512_sub_epi32(full, da), a)));
    const __m512i w = _mm512_cvttps_epi32(
        _mm512_div_ps(_mm512_cvtepi32_ps(_mm512_mullo_epi16(a, full)),
                      _mm512_cvtepi32_ps(_mm512_max_epi32(outA, _mm512_set1_epi32(1)))));
    const __m512i k = _mm512_sub_epi32(_mm512_set1_epi32(256), w);

    // (d k 256 + s t w) >> 16: the tinted channel enters as the exact quotient s t / 256.
    const __m512i dkRed = _mm512_mullo_epi16(BlitChannel(d, 16), k);
    const __m512i dkGreen = _mm512_mullo_epi16(BlitChannel(d, 8), k);
    const __m512i dkBlue = _mm512_mullo_epi16(BlitChannel(d, 0), k);
    // Both parts are scaled by 65536 before a single shift. With d = 100, s = 200, t = 128 and w =
    // 128 each part is 3276800, and the sum shifted by 16 is 100.
    const __m512i green = _mm512_srli_epi32(
        _mm512_add_epi32(_mm512_slli_epi32(dkGreen, 8), TintedWeighted(s, 8, tint.green, w)), 16);
    __m512i red;
    __m512i blue;
    // The two branches round differently and cannot be merged. For red over d = 0 with s = 3, t =
    // 255 and w = 255, the grey branch truncates 765 / 256 to 2 and ends at 1, while the other
    // ends at 2. Green keeps its full product in both.
    if (tint.grey)
    {
        // Red and blue enter as s t / 256 truncated.
        const __m512i t = _mm512_set1_epi32(int32_t(tint.red));
        const __m512i sr = _mm512_srli_epi32(_mm512_mullo_epi16(BlitChannel(s, 16), t), 8);
        const __m512i sb = _mm512_srli_epi32(_mm512_mullo_epi16(BlitChannel(s, 0), t), 8);
        red = _mm512_srli_epi32(_mm512_add_epi32(dkRed, _mm512_mullo_epi16(sr, w)), 8);
        blue = _mm512_add_epi32(_mm512_srli_epi32(dkBlue, 8),
                                _mm512_srli_epi32(_mm512_mullo_epi16(sb, w), 8));
    }
    else
    {
        red = _mm512_srli_epi32(
            _mm512_add_epi32(_mm512_slli_epi32(dkRed, 8), TintedWeighted(s, 16, tint.red, w)), 16);
        // Blue truncates its two parts separately here too, matching the split sum of BlitMix.
        blue = _mm512_add_epi32(_mm512_srli_epi32(dkBlue, 8),
                                _mm512_srli_epi32(TintedWeighted(s, 0, tint.blue, w), 16));
    }
    const __m512i result =
        _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi32(outA, 24), _mm512_slli_epi32(red, 16)),
                        _mm512_or_si512(_mm512_slli_epi32(green, 8), blue));
    _mm512_mask_storeu_epi32(dest, drawn & lanes, result);
}

VORN_AVX512 int TintedOverAvx512(uint32_t* dest, const uint32_t* source, int n,
                                 const BlitRow::Tint& tint)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        TintedOverSixteen(dest + i, source + i, 0xFFFF, tint);
    if (i < n)
        TintedOverSixteen(dest + i, source + i, Lanes(n - i), tint);
    _mm256_zeroupper();
    return n;
}

// Loads and stores group by group, without regard for overlap; Copy hands it only rows that are
// disjoint.
VORN_AVX512 void CopyAvx512(uint32_t* dest, const uint32_t* source, int n)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        _mm512_storeu_si512(dest + i, _mm512_loadu_si512(source + i));
    if (i < n)
        _mm512_mask_storeu_epi32(dest + i, Lanes(n - i),
                                 _mm512_maskz_loadu_epi32(Lanes(n - i), source + i));
    _mm256_zeroupper();
}

} // namespace

BlitRow::Vectors BlitRow::Available()
{
    // Kept apart from current, because Use changes that one while the processor's own limit stays
    // the same.
    static const Vectors available = Detect();
    return available;
}

BlitRow::Vectors BlitRow::InUse()
{
    return current;
}

void BlitRow::Use(Vectors vectors)
{
    // Taking the minimum needs the enumerators in the order None, Avx2, Avx512. A request for
    // Avx512 on a processor with only AVX2 then ends up as Avx2.
    current = std::min(vectors, Available());
}

// The widest loops run first; narrower ones take what is left only when it is enough
// for them, the plain loop the rest.
void BlitRow::Over(uint32_t* dest, const uint32_t* source, int n)
{
    int done = 0;
    if (current == Vectors::Avx512)
        done = OverAvx512(dest, source, n);
    // After the 512-bit loop n - done is 0 and both remaining steps fall through. At the Avx2
    // level a row of 21 pixels gives 16 to this loop and 5 to the plain one.
    if (current != Vectors::None && n - done >= 8)
        done += OverAvx2(dest + done, source + done, n - done);
    if (done < n)
        OverPlain(dest + done, source + done, n - done);
}

void BlitRow::OpaqueRunMix(uint32_t* dest, const uint32_t* source, int n)
{
    int done = 0;
    // Short runs pass the 512-bit loop by at every level: a run of 13 goes to the AVX2 loop for 8
    // pixels and to the plain one for 5.
    if (current == Vectors::Avx512 && n >= 16)
        done = OpaqueRunMixAvx512(dest, source, n);
    if (current != Vectors::None && n - done >= 8)
        done += OpaqueRunMixAvx2(dest + done, source + done, n - done);
    if (done < n)
        OpaqueRunMixPlain(dest + done, source + done, n - done);
}

void BlitRow::Additive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha)
{
    int done = 0;
    if (current == Vectors::Avx512)
        done = AdditiveAvx512(dest, source, n, partialAlpha);
    if (current != Vectors::None && n - done >= 8)
        done += AdditiveAvx2(dest + done, source + done, n - done, partialAlpha, false, 0, 0, 0);
    if (done < n)
        AdditivePlain(dest + done, source + done, n - done, partialAlpha);
}

void BlitRow::Copy(uint32_t* dest, const uint32_t* source, int n)
{
    // A negative count would turn into a huge size in the memmove below.
    if (n <= 0)
        return;
    // The pointer test lets only disjoint rows through to the vector copy; overlapping ones need
    // memmove.
    if (current == Vectors::Avx512 && (dest + n <= source || source + n <= dest))
        CopyAvx512(dest, source, n);
    else
        std::memmove(dest, source, size_t(n) * sizeof(uint32_t));
}

void BlitRow::TintedOver(uint32_t* dest, const uint32_t* source, int n, const Tint& tint)
{
    // This mix has no 256-bit form, so below the Avx512 level the plain loop takes the whole row.
    const int done = current == Vectors::Avx512 ? TintedOverAvx512(dest, source, n, tint) : 0;
    if (done < n)
        TintedOverPlain(dest + done, source + done, n - done, tint);
}

void BlitRow::TintedAdditive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                             const Tint& tint)
{
    int done = 0;
    // This mix has no 512-bit form, so the Avx512 level uses the AVX2 loop as well. The factors
    // are quotients of at most 65025 / 255 = 255, which keeps them within that loop's limit.
    if (current != Vectors::None && n >= 8)
        done = AdditiveAvx2(dest, source, n, partialAlpha, true, tint.alpha * tint.red / 255,
                            tint.alpha * tint.green / 255, tint.alpha * tint.blue / 255);
    if (done < n)
        TintedAdditivePlain(dest + done, source + done, n - done, partialAlpha, tint);
}

#else

// Without the x86 loops None is the only level: InUse reports it too, and Use ignores its
// argument.
BlitRow::Vectors BlitRow::Available()
{
    return Vectors::None;
}

void BlitRow::Copy(uint32_t* dest, const uint32_t* source, int n)
{
    // Rows may overlap here as well, and the test keeps a negative count from becoming a huge
    // size.
    if (n > 0)
        std::memmove(dest, source, size_t(n) * sizeof(uint32_t));
}

void BlitRow::TintedOver(uint32_t* dest, const uint32_t* source, int n, const Tint& tint)
{
    TintedOverPlain(dest, source, n, tint);
}

BlitRow::Vectors BlitRow::InUse()
{
    return Vectors::None;
}

void BlitRow::Use(Vectors) {}

// The plain loop takes the whole row here, whatever its length, and so do the other mixes below.
void BlitRow::Over(uint32_t* dest, const uint32_t* source, int n)
{
    OverPlain(dest, source, n);
}

void BlitRow::OpaqueRunMix(uint32_t* dest, const uint32_t* source, int n)
{
    OpaqueRunMixPlain(dest, source, n);
}

void BlitRow::Additive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha)
{
    AdditivePlain(dest, source, n, partialAlpha);
}

void BlitRow::TintedAdditive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                             const Tint& tint)
{
    TintedAdditivePlain(dest, source, n, partialAlpha, tint);
}

#endif

} // namespace Vorn

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
