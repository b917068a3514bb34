/*
 * Draws a source rectangle turned about a pivot by walking the destination and looking up, for
 * each pixel, the four source texels around the matching point. The corners are first turned
 * forward to find the destination area; each row is then mapped back into the source as a 16.16
 * fixed-point position that moves by a constant step per column. The row is cut to the columns
 * whose four texels all exist, and only then blended, either pixel by pixel or sixteen at a time
 * for the untinted normal blend. Both blend paths use the same integer formulas, so a change to
 * one has to be repeated in the other.
 */
#include "framework/graphics/RotatedBlit.h"

#include "framework/core/Truncate.h"
#include "framework/graphics/BlitRow.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SaturationTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Gates both the AVX-512 functions and their call, so other processors build the scalar loop
// alone.
#define VORN_ROTATED_VECTORS 1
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

// Narrows the columns [first, last] of a row to those whose samples, stepping by step
// from position, lie at least one texel inside a source side of the given size.
// lastNegative is the bound for a falling position (it differs between the two axes).
bool Narrow(int64_t position, int64_t step, int64_t size, int64_t lastNegative, int64_t& first,
            int64_t& last)
{
    // A falling position that starts below 0 only moves further away. Otherwise the first column
    // is where it has dropped below the far side: size 10, position 12.0 and step -1.0 give 294911
    // / 65536 = 4, which samples at 8.0, the last texel with a right neighbour.
    if (step < 0)
    {
        if ((position >> 16) < 0)
            return false;
        first = std::max(first, (size * 65536 - position - 0x27FFF) / step);
        last = std::min(last, lastNegative);
    }
    else if (step >= 1)
    {
        // The rising case mirrors this: size 10, position -3.0 and step 1.0 give first = 4,
        // sampling at 1.0, and last = 753665 / 65536 = 11, sampling at 8.0.
        if ((position >> 16) >= size - 1)
            return false;
        first = std::max(first, (0x10000 - position) / step);
        last = std::min(last, (size * 65536 - position - 0x17FFF) / step);
    }
    else if (position < 0 || position >= (size - 1) * 65536)
    {
        // With a step of 0 the whole row shares one coordinate, so it is either inside for all
        // columns or for none.
        return false;
    }
    return true;
}

// A view of the cut source rectangle: base is its top left texel, and stride is the distance
// between rows in texels, which exceeds width when the rectangle is part of a wider image.
struct Texels
{
    const uint32_t* base;
    size_t stride;
    int32_t width;
    int32_t height;

    uint32_t At(int64_t i, int64_t j) const { return base[size_t(j) * stride + size_t(i)]; }
    bool Holds(int64_t sx, int64_t sy) const
    {
        // The limit is size - 2 because blending also reads the texel to the right and the one
        // below. A source one texel wide or high therefore holds no sample. The shift rounds down,
        // so a position of -1 gives texel -1 and is refused, where a division would give 0.
        return (sx >> 16) >= 0 && (sx >> 16) <= width - 2 && (sy >> 16) >= 0 &&
               (sy >> 16) <= height - 2;
    }
};

// Shares of the upper left, upper right, lower left and lower right texel, each already multiplied
// by that texel's alpha.
struct TexelWeights
{
    uint32_t a;
    uint32_t b;
    uint32_t c;
    uint32_t d;
};

// The scalar blend for one destination pixel, with the tint and mode worked out once per draw. Any
// mode other than Normal is treated as additive.
class PixelRule
{
public:
    PixelRule(const Color& color, BlendMode mode)
        : tinted(!(color == Color::White)), additive(mode != BlendMode::Normal), tint(color),
          sat(SaturationTable::Get())
    {
        // Additive drawing folds the tint's alpha into the channel factors here; normal drawing
        // applies it to the texel weights in Apply. Doing both would count it twice.
        addRed = tint.alpha * tint.red / 255;
        addGreen = tint.alpha * tint.green / 255;
        addBlue = tint.alpha * tint.blue / 255;
    }

    void Apply(uint32_t& dest, uint32_t pa, uint32_t pb, uint32_t pc, uint32_t pd, int64_t sx,
               int64_t sy) const
    {
        // Four transparent texels weigh nothing: the pixel stays (T = 0, nothing added).
        if (((pa | pb | pc | pd) >> 24) == 0)
            return;
        // Forcing the fraction to be odd keeps it within 1 to 65535, and its complement too. The
        // largest product, 65535 x 65535, then fits 32 bits, whereas 65536 x 65536 would wrap to
        // 0.
        const uint32_t fx = uint32_t(sx & 0xFFFE) + 1;
        const uint32_t fy = uint32_t(sy & 0xFFFE) + 1;
        // Each weight is truncated, so opaque texels never reach 255: exactly on a texel the
        // weights are 254, 0, 0, 0, and halfway between four they are 63 each, 252 in all.
        TexelWeights w{((((65536 - fx) * (65536 - fy)) >> 16) * (pa >> 24)) >> 16,
                       (((fx * (65536 - fy)) >> 16) * (pb >> 24)) >> 16,
                       ((((65536 - fx) * fy) >> 16) * (pc >> 24)) >> 16,
                       (((fx * fy) >> 16) * (pd >> 24)) >> 16};
        if (tinted && !additive)
            w = TexelWeights{(tint.alpha * w.a) >> 8, (tint.alpha * w.b) >> 8,
                             (tint.alpha * w.c) >> 8, (tint.alpha * w.d) >> 8};
        auto sum = [&](int shift)
        {
            // The weights add up to at most 255, so a sum is at most 65025: the alpha-weighted
            // channel times 256.
            return w.a * ((pa >> shift) & 0xFF) + w.b * ((pb >> shift) & 0xFF) +
                   w.c * ((pc >> shift) & 0xFF) + w.d * ((pd >> shift) & 0xFF);
        };
        const uint32_t sr = sum(16);
        const uint32_t sg = sum(8);
        const uint32_t sb = sum(0);
        if (additive)
            Add(dest, sr, sg, sb);
        else
            Blend(dest, w.a + w.b + w.c + w.d, sr, sg, sb);
    }

private:
    void Add(uint32_t& dest, uint32_t sr, uint32_t sg, uint32_t sb) const
    {
        uint32_t r = sr >> 8;
        uint32_t g = sg >> 8;
        uint32_t b = sb >> 8;
        if (tinted)
        {
            // Red drops its low byte before the product, green and blue after it, and the results
            // can differ: with a factor of 200 and a sum of 511, red adds 0 but green adds 1.
            r = (addRed * (sr >> 8)) >> 8;
            g = (addGreen * sg) >> 16;
            b = (addBlue * sb) >> 16;
        }
        const uint32_t d = dest;
        // The table is indexed by the unclamped sum, up to 255 + 254 = 509 without a tint. The
        // destination alpha is kept.
        dest = PixelBlend::Pack(d >> 24, sat[PixelBlend::Red(d) + r], sat[PixelBlend::Green(d) + g],
                                sat[PixelBlend::Blue(d) + b]);
    }

    void Blend(uint32_t& dest, uint32_t total, uint32_t sr, uint32_t sg, uint32_t sb) const
    {
        // Faint texels can pass the alpha test in Apply and still weigh nothing, as alpha 1 does.
        // Going on would make n equal to da, and so divide by 0 over an empty destination.
        if (total == 0)
            return;
        uint32_t r = sr >> 8;
        uint32_t g = sg >> 8;
        uint32_t b = sb >> 8;
        if (tinted)
        {
            // Adding 1 to the tint makes 255 a factor of 256, which leaves the channel unchanged
            // after the shift.
            r = (sr * (tint.red + 1)) >> 16;
            g = (g * (tint.green + 1)) >> 8;
            b = (b * (tint.blue + 1)) >> 8;
        }
        // Truncation keeps fully opaque texels a little below 255, so totals from 251 up count as
        // opaque and replace the destination.
        if (total >= 251)
        {
            dest = PixelBlend::Pack(255, r, g, b);
            return;
        }
        const uint32_t d = dest;
        const uint32_t da = d >> 24;
        const uint32_t k = 256 - total;
        // n is the resulting alpha plus 1. It is at least 1 here because total is, and it is 256
        // over an opaque destination.
        const uint32_t n = 256 - ((k * (256 - da)) >> 8);
        // The source channel is already weighted by alpha, so dividing by n restores its full
        // strength. Over an empty destination a total of 128 gives n = 128, and a weighted 100
        // comes out as 25600 / 128 = 200 with alpha 127. Rounding can push the quotient past 255,
        // hence the cap.
        auto mix = [&](uint32_t s, uint32_t dc)
        { return std::min<uint32_t>((s * 256 + k * ((da * dc) >> 8)) / n, 255); };
        dest = PixelBlend::Pack(n - 1, mix(r, PixelBlend::Red(d)), mix(g, PixelBlend::Green(d)),
                                mix(b, PixelBlend::Blue(d)));
    }

    bool tinted;
    bool additive;
    BlitRow::Tint tint;
    const uint8_t* sat;
    uint32_t addRed;
    uint32_t addGreen;
    uint32_t addBlue;
};

#if VORN_ROTATED_VECTORS

// Enables the instructions for single functions, so the rest of the file still runs on processors
// without them. Such a function may be called only after the run-time check in Draw.
#define VORN_AVX512 __attribute__((target("avx512f,avx512bw")))

// Weight of one texel: its bilinear factor ((p q) >> 16) times its alpha, >> 16.
VORN_AVX512 inline __m512i TexelWeight(__m512i p, __m512i q, __m512i texel)
{
    // Products reach nearly 2^32, so the shift has to be the logical one; an arithmetic shift
    // would take large factors for negative numbers.
    const __m512i factor = _mm512_srli_epi32(_mm512_mullo_epi32(p, q), 16);
    return _mm512_srli_epi32(_mm512_mullo_epi32(factor, _mm512_srli_epi32(texel, 24)), 16);
}

// w x channel for the four texels of one channel (each product fits 16 bits).
VORN_AVX512 inline __m512i ChannelSum(int shift, __m512i wa, __m512i a, __m512i wb, __m512i b,
                                      __m512i wc, __m512i c, __m512i wd, __m512i d)
{
    const __m512i mask = _mm512_set1_epi32(0xFF);
    // The 16-bit multiply works on 32-bit lanes because the upper half of both operands is 0.
    const __m512i ta = _mm512_mullo_epi16(wa, _mm512_and_si512(_mm512_srli_epi32(a, shift), mask));
    const __m512i tb = _mm512_mullo_epi16(wb, _mm512_and_si512(_mm512_srli_epi32(b, shift), mask));
    const __m512i tc = _mm512_mullo_epi16(wc, _mm512_and_si512(_mm512_srli_epi32(c, shift), mask));
    const __m512i td = _mm512_mullo_epi16(wd, _mm512_and_si512(_mm512_srli_epi32(d, shift), mask));
    return _mm512_add_epi32(_mm512_add_epi32(ta, tb), _mm512_add_epi32(tc, td));
}

// ((s >> 8) 256 + k ((da dc) >> 8)) / n, at most 255; the float quotient of numbers below
// 2^24 truncates exactly.
VORN_AVX512 inline __m512i BlendChannel(__m512i sum, __m512i k, __m512i da, __m512i dest, int shift,
                                        __m512 n)
{
    const __m512i dc = _mm512_and_si512(_mm512_srli_epi32(dest, shift), _mm512_set1_epi32(0xFF));
    const __m512i numerator =
        _mm512_add_epi32(_mm512_slli_epi32(_mm512_srli_epi32(sum, 8), 8),
                         _mm512_mullo_epi32(k, _mm512_srli_epi32(_mm512_mullo_epi16(da, dc), 8)));
    const __m512i q = _mm512_cvttps_epi32(_mm512_div_ps(_mm512_cvtepi32_ps(numerator), n));
    return _mm512_min_epi32(q, _mm512_set1_epi32(255));
}

// The untinted normal blend of sixteen neighbouring columns.
VORN_AVX512 void DrawSpanAvx512(uint32_t* out, const Texels& texels, int64_t first, int64_t last,
                                int64_t sx, int64_t sy, int64_t c16, int64_t s16)
{
    // Lane numbers, multiplied by the step to give each lane its own position. The caller must
    // have made sure that all columns from first to last hold their four texels, since nothing is
    // checked here.
    const __m512i steps = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i stride = _mm512_set1_epi32(int32_t(texels.stride));
    const __m512i low = _mm512_set1_epi32(0xFFFE);
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i full = _mm512_set1_epi32(65536);
    const int32_t* base = reinterpret_cast<const int32_t*>(texels.base);
    for (int64_t column = first; column <= last; column += 16)
    {
        const int64_t left = last - column + 1;
        // The last group may be partial: 5 columns left give the mask 0x1F. Lanes outside the mask
        // neither read nor write memory.
        const __mmask16 lanes = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
        // Draw admits only sources with sides below 32768, so positions in live lanes stay below
        // 2^31. Lanes past the end may wrap, but the mask leaves them out.
        const __m512i px =
            _mm512_add_epi32(_mm512_set1_epi32(int32_t(sx)),
                             _mm512_mullo_epi32(steps, _mm512_set1_epi32(int32_t(c16))));
        const __m512i py =
            _mm512_add_epi32(_mm512_set1_epi32(int32_t(sy)),
                             _mm512_mullo_epi32(steps, _mm512_set1_epi32(int32_t(s16))));
        const __m512i index = _mm512_add_epi32(
            _mm512_mullo_epi32(_mm512_srai_epi32(py, 16), stride), _mm512_srai_epi32(px, 16));
        const __m512i zero = _mm512_setzero_si512();
        // Masked-out lanes take 0 instead of loading a texel, which keeps the indices past the end
        // of the span from being followed. The scale 4 is the size of a texel in bytes.
        const __m512i a = _mm512_mask_i32gather_epi32(zero, lanes, index, base, 4);
        const __m512i b =
            _mm512_mask_i32gather_epi32(zero, lanes, _mm512_add_epi32(index, one), base, 4);
        const __m512i below = _mm512_add_epi32(index, stride);
        const __m512i c = _mm512_mask_i32gather_epi32(zero, lanes, below, base, 4);
        const __m512i d =
            _mm512_mask_i32gather_epi32(zero, lanes, _mm512_add_epi32(below, one), base, 4);

        const __m512i fx = _mm512_add_epi32(_mm512_and_si512(px, low), one);
        const __m512i fy = _mm512_add_epi32(_mm512_and_si512(py, low), one);
        const __m512i gx = _mm512_sub_epi32(full, fx);
        const __m512i gy = _mm512_sub_epi32(full, fy);
        const __m512i wa = TexelWeight(gx, gy, a);
        const __m512i wb = TexelWeight(fx, gy, b);
        const __m512i wc = TexelWeight(gx, fy, c);
        const __m512i wd = TexelWeight(fx, fy, d);
        const __m512i total = _mm512_add_epi32(_mm512_add_epi32(wa, wb), _mm512_add_epi32(wc, wd));
        // Lanes whose total is 0 keep their destination pixel, like the early return in the scalar
        // Blend.
        const __mmask16 drawn = _mm512_mask_test_epi32_mask(lanes, total, total);
        if (drawn != 0)
        {
            const __m512i red = ChannelSum(16, wa, a, wb, b, wc, c, wd, d);
            const __m512i green = ChannelSum(8, wa, a, wb, b, wc, c, wd, d);
            const __m512i blue = ChannelSum(0, wa, a, wb, b, wc, c, wd, d);
            const __m512i dest = _mm512_maskz_loadu_epi32(lanes, out + column);
            // T >= 251: opaque, each channel the weighted sum >> 8.
            const __m512i opaque =
                _mm512_or_si512(_mm512_or_si512(_mm512_set1_epi32(int32_t(0xFF000000)),
                                                _mm512_slli_epi32(_mm512_srli_epi32(red, 8), 16)),
                                _mm512_or_si512(_mm512_slli_epi32(_mm512_srli_epi32(green, 8), 8),
                                                _mm512_srli_epi32(blue, 8)));
            // T <= 250: mixed with the destination by k = 256 - T.
            const __m512i k = _mm512_sub_epi32(_mm512_set1_epi32(256), total);
            const __m512i da = _mm512_srli_epi32(dest, 24);
            const __m512i n = _mm512_sub_epi32(
                _mm512_set1_epi32(256),
                _mm512_srli_epi32(
                    _mm512_mullo_epi32(k, _mm512_sub_epi32(_mm512_set1_epi32(256), da)), 8));
            // n is 0 where both the total and the destination alpha are 0. Raising it to 1 avoids
            // dividing by zero in lanes that are never stored.
            const __m512 nf = _mm512_cvtepi32_ps(_mm512_max_epi32(n, one));
            const __m512i mixed = _mm512_or_si512(
                _mm512_or_si512(_mm512_slli_epi32(_mm512_sub_epi32(n, one), 24),
                                _mm512_slli_epi32(BlendChannel(red, k, da, dest, 16, nf), 16)),
                _mm512_or_si512(_mm512_slli_epi32(BlendChannel(green, k, da, dest, 8, nf), 8),
                                BlendChannel(blue, k, da, dest, 0, nf)));
            const __mmask16 full251 = _mm512_cmpge_epi32_mask(total, _mm512_set1_epi32(251));
            // Both results are computed for all lanes and one is picked by total, since lanes
            // cannot branch separately.
            _mm512_mask_storeu_epi32(out + column, drawn,
                                     _mm512_mask_blend_epi32(full251, mixed, opaque));
        }
        sx += 16 * c16;
        sy += 16 * s16;
    }
    // Clears the upper register halves, which avoids slowdowns when ordinary SSE code follows.
    _mm256_zeroupper();
}

#endif

} // namespace

// Turns the corners about (cx, cy), adds the offset and cuts their bounding box to clip; false
// when nothing is left. A 20 x 10 source turned a quarter about its centre (10, 5) covers x 5 to
// 15 and y -5 to 15.
bool RotatedBlit::Bounds(const Rect& source, float x, float y, const Rect& clip, double angle,
                         float cx, float cy, FRect& area)
{
    const float a = float(angle);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float w = float(source.width);
    const float h = float(source.height);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    double minX = 10000000;
    double minY = 10000000;
    double maxX = -10000000;
    double maxY = -10000000;
    for (const auto& corner : corners)
    {
        const float dx = corner[0] - cx;
        const float dy = corner[1] - cy;
        // A positive angle moves a point right of the pivot towards smaller y. Draw uses the
        // inverse of this turn, so the signs in both places belong together.
        const float px = cx + dx * c + dy * s + x;
        const float py = cy + dy * c - dx * s + y;
        minX = std::min<double>(minX, px);
        minY = std::min<double>(minY, py);
        maxX = std::max<double>(maxX, px);
        maxY = std::max<double>(maxY, py);
    }
    area = FRect::Intersection(FRect(minX, minY, maxX - minX, maxY - minY), FRect(clip));
    return area.width > 0 && area.height > 0;
}

bool RotatedBlit::Draw(MemoryImage& dest, MemoryImage& source, float x, float y,
                       const Rect& sourceRect, const Rect& clip, const Color& color, BlendMode mode,
                       double angle, float cx, float cy)
{
    // A source rectangle reaching outside the source is cut; the turn stays the same.
    const Rect r = sourceRect.Intersection(Rect(0, 0, source.width, source.height));
    if (r.width <= 0 || r.height <= 0)
        return false;
    // The pivot is relative to the rectangle's corner, so it moves against the offset and x + cx
    // stays put. A rectangle starting at -5 is cut by 5: cx goes from 20 to 15 and x from 100 to
    // 105.
    cx -= float(r.x - sourceRect.x);
    cy -= float(r.y - sourceRect.y);
    x += float(r.x - sourceRect.x);
    y += float(r.y - sourceRect.y);

    FRect area;
    // Cutting clip to the destination's size here is what keeps later pixel writes inside its
    // buffer.
    if (!Bounds(r, x, y, clip.Intersection(Rect(0, 0, dest.width, dest.height)), angle, cx, cy,
                area))
        return false;

    uint32_t* pixels = dest.ArgbPixels();
    std::vector<uint32_t> copy;
    Texels texels{nullptr, 0, r.width, r.height};
    if (source.bits || !source.colorTable || !source.colorIndices)
    {
        texels.base = source.ArgbPixels() + size_t(r.y) * size_t(source.width) + size_t(r.x);
        texels.stride = size_t(source.width);
    }
    else
    {
        // A picture held only as palette indices is expanded for the cut rectangle alone. The copy
        // has to outlive the row loop, because texels.base points into it.
        copy.resize(size_t(r.width) * size_t(r.height));
        for (int32_t j = 0; j < r.height; ++j)
            for (int32_t i = 0; i < r.width; ++i)
                copy[size_t(j) * size_t(r.width) + size_t(i)] =
                    source.colorTable[source.colorIndices[size_t(r.y + j) * size_t(source.width) +
                                                          size_t(r.x + i)]];
        texels.base = copy.data();
        texels.stride = size_t(r.width);
    }

    const float a = float(angle);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // The source step for one column to the right, in 16.16 and truncated. An angle of 0 gives
    // 65536 and 0, one texel along x and none along y.
    const int64_t c16 = int64_t(c * 65536.0f);
    const int64_t s16 = int64_t(s * 65536.0f);
    const int64_t x0 = TruncateToInt64(area.x);
    const int64_t y0 = TruncateToInt64(area.y);
    // A width of 10.4 gives 9, so columns 0 to 9 are drawn; a width below 1 still gives column 0.
    const int64_t lastColumn = TruncateToInt64(area.width - 1);
    const PixelRule rule(color, mode);
    // The untinted normal blend has a vector form; samples then sit in 32-bit lanes.
    const bool vectors = BlitRow::InUse() == BlitRow::Vectors::Avx512 && color == Color::White &&
                         mode == BlendMode::Normal && source.width < 32768 &&
                         source.height < 32768 &&
                         size_t(source.width) * size_t(source.height) < (size_t(1) << 30);

    for (int64_t row = 0; double(row) < area.height; ++row)
    {
        const float u0 = float(x0) - cx - x;
        const float v = float(y0 + row) - cy - y;
        // The inverse turn of the row's first column. Starting each row afresh from floats keeps
        // the truncated step's error from building up down the image.
        int64_t sx = TruncateToInt64(65536.0f * (c * u0 - s * v + cx));
        int64_t sy = TruncateToInt64(65536.0f * (cy + s * u0 + c * v));
        int64_t first = 0;
        int64_t last = lastColumn;
        // Last column for a falling position, unused by Narrow otherwise. The axes differ: from
        // 5.0 with step -1.0, x stops after 4 columns at 1.0, keeping half a texel from the edge,
        // while y goes on to column 5 at 0.0.
        const int64_t lastX = c16 < 0 ? (0x7FFF - sx) / c16 : 0;
        const int64_t lastY = s16 < 0 ? -(sy / s16) : 0;
        if (!Narrow(sx, c16, r.width, lastX, first, last) ||
            !Narrow(sy, s16, r.height, lastY, first, last))
            continue;
        // Never sample outside the source, whatever the rounding did.
        while (first <= last && !texels.Holds(sx + first * c16, sy + first * s16))
            ++first;
        // Testing the ends is enough: the position moves in a straight line, so when both ends are
        // inside, the columns between are too. If no column fits, first passes last and the row
        // draws nothing.
        while (last >= first && !texels.Holds(sx + last * c16, sy + last * s16))
            --last;
        // The move to the first column comes after trimming, because the tests above count columns
        // from the row's start.
        sx += first * c16;
        sy += first * s16;
        // Points at column 0 of the area, not at first, since both loops index it by column.
        uint32_t* out = pixels + size_t(y0 + row) * size_t(dest.width) + size_t(x0);
#if VORN_ROTATED_VECTORS
        if (vectors)
        {
            DrawSpanAvx512(out, texels, first, last, sx, sy, c16, s16);
            continue;
        }
#endif
        for (int64_t column = first; column <= last; ++column)
        {
            const int64_t ix = sx >> 16;
            const int64_t iy = sy >> 16;
            rule.Apply(out[column], texels.At(ix, iy), texels.At(ix + 1, iy), texels.At(ix, iy + 1),
                       texels.At(ix + 1, iy + 1), sx, sy);
            sx += c16;
            sy += s16;
        }
    }
    // True means that source and destination area overlap, even if no row held a sample.
    return true;
}

} // namespace Vorn

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
