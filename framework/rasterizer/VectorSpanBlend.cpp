#include "framework/rasterizer/VectorSpanBlend.h"

#include "framework/rasterizer/VectorTexelFetch.h"
#include "framework/rasterizer/VectorTexelGroups.h"

#include <type_traits>

namespace Vorn
{

namespace
{

using F = RasterPixelFormat;

template <F Format>
using PixelOf = std::conditional_t<Format == F::Rgb565 || Format == F::Rgb555, uint16_t, uint32_t>;

} // namespace

#ifdef VORN_VECTOR_LANES

namespace
{

using namespace Lanes;
using namespace TexelGroups;

// SpanFillerMember's blended pixel operation on the lanes of V: every lane computes with
// the same 32-bit words as the plain member.
template <class V, F Format, bool VertexColour, bool GlobalColour, bool Filter> struct BlendLanes
{
    // The global colour's channels in every lane.
    struct Global
    {
        V alpha, red, green, blue;

        explicit Global(const RasterGlobalColor& c)
            : alpha(Splat<V>(uint32_t(c.alpha))), red(Splat<V>(uint32_t(c.red))),
              green(Splat<V>(uint32_t(c.green))), blue(Splat<V>(uint32_t(c.blue)))
        {
        }
    };

    static VORN_LANES_INLINE V Modulate(V c, V fr, V fg, V fb)
    {
        return ((((c & 0xFF0000u) * fr) & 0xFF000000u) | (((c & 0xFF00u) * fg) & 0xFF0000u) |
                (((c & 0xFFu) * fb) & 0xFF00u)) >>
               8;
    }

    // Modulate(c, a, a, a) for a of 255 or less, where each product fits a 16-bit half.
    static VORN_LANES_INLINE V ModulateByAlpha(V c, V a)
    {
        using Halves = typename Shape<V>::Halves;
        const Halves weight = Bits<Halves>(a | a << 16);
        return Bits<V>((Bits<Halves>(c & 0xFF00FFu) * weight) >> 8) |
               Bits<V>((Bits<Halves>((c >> 8) & 0xFFu) * weight) >> 8) << 8;
    }

    static VORN_LANES_INLINE V Factor(V accumulator, V global)
    {
        if constexpr (GlobalColour)
            return (accumulator * global) >> 24;
        else
            return accumulator >> 16;
    }

    static VORN_LANES_INLINE V Pack(V rgb)
    {
        if constexpr (Format == F::Argb8888 || Format == F::Rgb888)
            return 0xFF000000u | (rgb & 0xFFFFFFu);
        else
        {
            constexpr int redShift = Format == F::Rgb565 ? 11 : 10;
            constexpr int greenBits = Format == F::Rgb565 ? 6 : 5;
            return (((rgb >> 16) & 0xFF) >> 3) << redShift |
                   (((rgb >> 8) & 0xFF) >> (8 - greenBits)) << 5 | ((rgb & 0xFF) >> 3);
        }
    }

    // Whether the blend divides by the alpha it leaves (else Divisor is unused).
    static constexpr bool divides = Format == F::Argb8888;

    // The divisor of the "over" of the 0x8888 format, (alpha out) + 1: 0 where coverage 0
    // meets alpha 0; unused by the other formats.
    static VORN_LANES_INLINE V Divisor(V d, V a)
    {
        if constexpr (Format == F::Argb8888)
            return 256 - (((256 - (d >> 24)) * (256 - a)) >> 8);
        else
            return V{};
    }

    // One channel of that "over": the mixed colour stored unpremultiplied, the quotient
    // held to 255.
    template <int Shift> static VORN_LANES_INLINE V OverChannel(V d, V share, V da, V h, V l)
    {
        const V dc = (d >> Shift) & 0xFF;
        const V sc = (share >> Shift) & 0xFF;
        return QuotientUpTo255(((dc * da) >> 8) * h + sc * 256, l) << Shift;
    }

    // PixelFormatOps<Format>::Blend: share over the destination at coverage a, with the
    // divisor l from Divisor (over opaque 0x8888 destinations see OverOpaque).
    static VORN_LANES_INLINE V Blend(V d, V share, V a, V l)
    {
        if constexpr (Format == F::Argb8888)
        {
            const V da = d >> 24;
            const V h = 256 - a;
            const V divisor = Select(l == 0, Splat<V>(1), l);
            const V over = ((l - 1) << 24) | OverChannel<16>(d, share, da, h, divisor) |
                           OverChannel<8>(d, share, da, h, divisor) |
                           OverChannel<0>(d, share, da, h, divisor);
            return Select(l == 0, d, over);
        }
        else if constexpr (Format == F::Rgb888)
        {
            const V w = 255 - a;
            const V redBlue = (((d & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
            const V green = (((d & 0xFF00u) * w) >> 8) & 0xFF00u;
            return 0xFF000000u | ((redBlue | green) + (share & 0xFFFFFFu));
        }
        else
        {
            constexpr uint32_t redBlueMask = Format == F::Rgb565 ? 0xF81F : 0x7C1F;
            constexpr uint32_t greenMask = Format == F::Rgb565 ? 0x7E0 : 0x3E0;
            const V w = ((255 - a) >> 3) & 31;
            const V redBlue = (((d & redBlueMask) * w) >> 5) & redBlueMask;
            const V green = (((d & greenMask) * w) >> 5) & greenMask;
            return (redBlue + green + Pack(share)) & 0xFFFF;
        }
    }

    // What ShadeBlended works out before it writes: the source alpha t, the coverage a,
    // the colour written opaque and the share mixed in.
    struct Shaded
    {
        V t, a, opaque, share;
    };

    static VORN_LANES_INLINE Shaded Prepare(V source, const V* vertex, const Global& g)
    {
        Shaded s;
        s.t = source >> 24;
        if constexpr (VertexColour)
        {
            const V fa = Factor(vertex[0], g.alpha);
            s.a = (fa * s.t) >> 8;
            const V c = Modulate(source, Factor(vertex[1], g.red), Factor(vertex[2], g.green),
                                 Factor(vertex[3], g.blue));
            s.opaque = Filter ? Modulate(c, fa, fa, fa) : c;
            s.share = Filter ? s.opaque : Modulate(c, s.a, s.a, s.a);
        }
        else
        {
            s.a = GlobalColour ? (s.t * g.alpha) >> 8 : s.t;
            V c = GlobalColour ? Modulate(source, g.red, g.green, g.blue) : source;
            if constexpr (Filter && GlobalColour)
                c = Modulate(c, g.alpha, g.alpha, g.alpha);
            s.opaque = c;
            if constexpr (Filter)
                s.share = c;
            else if constexpr (GlobalColour)
                s.share = Modulate(c, s.a, s.a, s.a);
            else
                s.share = ModulateByAlpha(c, s.a);
        }
        return s;
    }

    // ShadeBlended's write: a faint source alpha t leaves the pixel; coverage 240 and
    // above writes the colour opaque, below the blend.
    static VORN_LANES_INLINE V Written(V d, const Shaded& s, V blended)
    {
        return Select(s.t <= 8, d, Select(s.a >= 240, Pack(s.opaque), blended));
    }
};

// The vertex colour accumulators of a group's pixels and what a group adds to them.
template <class V> struct VertexLanes
{
    V value[4];
    V step[4];

    VORN_LANES_INLINE explicit VertexLanes(const VectorSpanBlend::Span& span)
    {
        for (int k = 0; k < 4; ++k)
        {
            value[k] = Splat<V>(uint32_t(span.colour[k])) +
                       Index<V>() * Splat<V>(uint32_t(span.colourStep[k]));
            step[k] = Splat<V>(uint32_t(span.colourStep[k]) * uint32_t(Count<V>));
        }
    }
    VORN_LANES_INLINE void Advance()
    {
        for (int k = 0; k < 4; ++k)
            value[k] += step[k];
    }
};

// The blend of the lanes that neither stay nor are written opaque, mask, over d: for the
// 0x8888 format through overOpaque(d, share, a) where every mixed lane has an opaque
// destination and a coverage above 0 (below 240 as mixed lanes have), which opaqueIn(d,
// a, mixed) tells.
template <class Lanes, class V, class Mask, class OpaqueIn, class OverOpaque>
VORN_LANES_INLINE V Mixed(V d, const typename Lanes::Shaded& s, Mask mixed, OpaqueIn opaqueIn,
                          OverOpaque overOpaque)
{
    if constexpr (!Lanes::divides)
        return Lanes::Written(d, s, Lanes::Blend(d, s.share, s.a, V{}));
    const V blended = opaqueIn(d, s.a, mixed)
                          ? overOpaque(d, s.share, s.a)
                          : Lanes::Blend(d, s.share, s.a, Lanes::Divisor(d, s.a));
    return Lanes::Written(d, s, blended);
}

// Eight lanes: those above 8, those of 240 or more (unsigned), those of an opaque pixel
// and those not 0, as the bits of a byte.
VORN_TARGET_AVX2 inline int Above8(U32x8 v)
{
    return _mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpgt_epi32((__m256i)v.raw, _mm256_set1_epi32(8))));
}
VORN_TARGET_AVX2 inline int AtLeast240(U32x8 v)
{
    const __m256i bits = (__m256i)v.raw;
    return _mm256_movemask_ps(_mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_max_epu32(bits, _mm256_set1_epi32(240)), bits)));
}
VORN_TARGET_AVX2 inline int Opaque(U32x8 v)
{
    return _mm256_movemask_ps(_mm256_castsi256_ps(
        _mm256_cmpeq_epi32(_mm256_srli_epi32((__m256i)v.raw, 24), _mm256_set1_epi32(255))));
}
VORN_TARGET_AVX2 inline int NotZero(U32x8 v)
{
    return ~_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpeq_epi32((__m256i)v.raw, _mm256_setzero_si256())));
}

// The 0x8888 "over" of share at coverage a (0..255) onto opaque destinations d, where the
// divisor is 256: each channel is ((dc 255) >> 8) (256 - a) >> 8 plus sc, held to 255,
// and (dc 255) >> 8 is dc less 1 but 0 for 0. The products are worked in 16-bit halves,
// blue and red in their low bytes, green and alpha in their high ones; the sum saturates
// per byte.
VORN_TARGET_AVX2 inline U32x8 OverOpaque(U32x8 d, U32x8 share, U32x8 a)
{
    // 256 - a in both halves of every lane.
    const __m256i weight = _mm256_sub_epi16(
        _mm256_set1_epi16(256),
        _mm256_shuffle_epi8((__m256i)a.raw,
                            _mm256_setr_epi32(int32_t(0x80008000u), int32_t(0x80048004u),
                                              int32_t(0x80088008u), int32_t(0x800C800Cu),
                                              int32_t(0x80008000u), int32_t(0x80048004u),
                                              int32_t(0x80088008u), int32_t(0x800C800Cu))));
    const __m256i less = _mm256_subs_epu8((__m256i)d.raw, _mm256_set1_epi8(1));
    // (x << 8) w >> 16 is x w >> 8.
    const __m256i low = _mm256_mulhi_epu16(_mm256_slli_epi16(less, 8), weight);
    const __m256i high = _mm256_mullo_epi16(_mm256_srli_epi16(less, 8), weight);
    const __m256i kept =
        _mm256_or_si256(_mm256_and_si256(high, _mm256_set1_epi32(int32_t(0xFF00FF00u))), low);
    return U32x8{RawU32x8(_mm256_or_si256(_mm256_adds_epu8(kept, (__m256i)share.raw),
                                          _mm256_set1_epi32(int32_t(0xFF000000u))))};
}

template <F Format, bool VertexColour, bool GlobalColour, bool Filter>
VORN_TARGET_AVX2 int64_t RunAvx2(const RasterTexture& texture, const RasterGlobalColor& colour,
                                 const VectorSpanBlend::Span& span, int64_t count,
                                 PixelOf<Format>* pixels)
{
    using V = U32x8;
    using Lanes = BlendLanes<V, Format, VertexColour, GlobalColour, Filter>;
    const Run8 run = MakeRun8(texture, Filter, span.du, span.dv);
    const __m256i half = _mm256_set1_epi32(Filter ? 0x8000 : 0);
    const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(span.du) * Width));
    const __m256i stepV = _mm256_set1_epi32(int32_t(uint32_t(span.dv) * Width));
    __m256i uh = _mm256_sub_epi32(Steps(span.u, span.du), half);
    __m256i vh = _mm256_sub_epi32(Steps(span.v, span.dv), half);
    VertexLanes<V> vertex(span);
    const typename Lanes::Global global(colour);
    // Where the texel alpha is the coverage, groups whose alphas all have the bits of
    // 0xF0 (240 and more) are written opaque straight away.
    constexpr bool PlainCoverage = !VertexColour && !GlobalColour;
    const __m256i solid = _mm256_set1_epi32(0xF0);
    const auto opaqueIn = [](U32x8 d, U32x8 a, int lanes) VORN_TARGET_AVX2
    { return (Opaque(d) & NotZero(a) & lanes) == lanes; };
    const auto overOpaque = [](U32x8 d, U32x8 share, U32x8 a) VORN_TARGET_AVX2
    { return OverOpaque(d, share, a); };
    int64_t done = 0;
    for (; done + Width <= count; done += Width)
    {
        __m256i texels, alpha;
        FetchEight<Filter>(run, uh, vh, &texels, &alpha);
        if (PlainCoverage && _mm256_testc_si256(alpha, solid))
        {
            // Every texel alpha 240 or more: all written opaque.
            Store(pixels + done, Lanes::Pack(V{RawU32x8(texels)}));
            uh = _mm256_add_epi32(uh, stepU);
            vh = _mm256_add_epi32(vh, stepV);
            continue;
        }
        const typename Lanes::Shaded s =
            Lanes::Prepare(V{RawU32x8(_mm256_or_si256(texels, _mm256_slli_epi32(alpha, 24)))},
                           vertex.value, global);
        uh = _mm256_add_epi32(uh, stepU);
        vh = _mm256_add_epi32(vh, stepV);
        vertex.Advance();
        // The source alpha t is below 256.
        const int drawn = Above8(s.t);
        const int mixed = drawn & ~AtLeast240(s.a);
        if (drawn == 0)
            continue;
        if (drawn == 0xFF && mixed == 0)
            Store(pixels + done, Lanes::Pack(s.opaque));
        else
            Store(pixels + done,
                  Mixed<Lanes>(Load<V>(pixels + done), s, mixed, opaqueIn, overOpaque));
    }
    _mm256_zeroupper();
    return done;
}

// Sixteen lanes: those above 8, of 240 or more, of an opaque pixel and not 0, as the bits
// of a mask.
VORN_TARGET_AVX512 inline __mmask16 Above8(U32x16 v)
{
    return _mm512_cmpgt_epu32_mask((__m512i)v.raw, _mm512_set1_epi32(8));
}
VORN_TARGET_AVX512 inline __mmask16 AtLeast240(U32x16 v)
{
    return _mm512_cmpge_epu32_mask((__m512i)v.raw, _mm512_set1_epi32(240));
}
VORN_TARGET_AVX512 inline __mmask16 Opaque(U32x16 v)
{
    return _mm512_cmpge_epu32_mask((__m512i)v.raw, _mm512_set1_epi32(int32_t(0xFF000000u)));
}
VORN_TARGET_AVX512 inline __mmask16 NotZero(U32x16 v)
{
    return _mm512_test_epi32_mask((__m512i)v.raw, (__m512i)v.raw);
}

// OverOpaque on sixteen lanes.
VORN_TARGET_AVX512 inline U32x16 OverOpaque(U32x16 d, U32x16 share, U32x16 a)
{
    const __m512i weight = _mm512_sub_epi16(
        _mm512_set1_epi16(256),
        _mm512_shuffle_epi8((__m512i)a.raw, _mm512_broadcast_i32x4(_mm_setr_epi32(
                                                int32_t(0x80008000u), int32_t(0x80048004u),
                                                int32_t(0x80088008u), int32_t(0x800C800Cu)))));
    const __m512i less = _mm512_subs_epu8((__m512i)d.raw, _mm512_set1_epi8(1));
    // (x << 8) w >> 16 is x w >> 8.
    const __m512i low = _mm512_mulhi_epu16(_mm512_slli_epi16(less, 8), weight);
    const __m512i high = _mm512_mullo_epi16(_mm512_srli_epi16(less, 8), weight);
    const __m512i kept = _mm512_ternarylogic_epi32(high, _mm512_set1_epi32(int32_t(0xFF00FF00u)),
                                                   low, 0xEA); // high & mask | low
    return U32x16{RawU32x16(_mm512_or_si512(_mm512_adds_epu8(kept, (__m512i)share.raw),
                                            _mm512_set1_epi32(int32_t(0xFF000000u))))};
}

// The lanes' pixels, those outside the mask read as 0.
VORN_TARGET_AVX512 inline U32x16 LoadLanes(const uint32_t* from, __mmask16 lanes)
{
    return U32x16{RawU32x16(_mm512_maskz_loadu_epi32(lanes, from))};
}
VORN_TARGET_AVX512 inline U32x16 LoadLanes(const uint16_t* from, __mmask16 lanes)
{
    return {__builtin_convertvector(
        RawU16x16(_mm512_castsi512_si256(_mm512_maskz_loadu_epi16(lanes, from))), RawU32x16)};
}

VORN_TARGET_AVX512 inline void StoreLanes(uint32_t* to, __mmask16 lanes, U32x16 v)
{
    _mm512_mask_storeu_epi32(to, lanes, (__m512i)v.raw);
}
VORN_TARGET_AVX512 inline void StoreLanes(uint16_t* to, __mmask16 lanes, U32x16 v)
{
    _mm512_mask_storeu_epi16(
        to, lanes, _mm512_castsi256_si512(__m256i(__builtin_convertvector(v.raw, RawU16x16))));
}

// Every pixel of the span, the last group through lane masks.
template <F Format, bool VertexColour, bool GlobalColour, bool Filter>
VORN_TARGET_AVX512 int64_t RunAvx512(const RasterTexture& texture, const RasterGlobalColor& colour,
                                     const VectorSpanBlend::Span& span, int64_t count,
                                     PixelOf<Format>* pixels)
{
    using V = U32x16;
    using Lanes = BlendLanes<V, Format, VertexColour, GlobalColour, Filter>;
    constexpr int Group = 16;
    const Run8 run = MakeRun8(texture, Filter, span.du, span.dv);
    const uint32_t limit = FastLimit(texture, texture.width + 1);
    const bool growing = int64_t{span.dv} * texture.width + span.du >= 0;
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i half = _mm512_set1_epi32(Filter ? 0x8000 : 0);
    __m512i uh =
        _mm512_sub_epi32(_mm512_add_epi32(_mm512_set1_epi32(span.u),
                                          _mm512_mullo_epi32(lanes, _mm512_set1_epi32(span.du))),
                         half);
    __m512i vh =
        _mm512_sub_epi32(_mm512_add_epi32(_mm512_set1_epi32(span.v),
                                          _mm512_mullo_epi32(lanes, _mm512_set1_epi32(span.dv))),
                         half);
    const __m512i stepU = _mm512_set1_epi32(int32_t(uint32_t(span.du) * Group));
    const __m512i stepV = _mm512_set1_epi32(int32_t(uint32_t(span.dv) * Group));
    VertexLanes<V> vertex(span);
    const typename Lanes::Global global(colour);
    constexpr bool PlainCoverage = !VertexColour && !GlobalColour;
    const __m512i solid = _mm512_set1_epi32(0xF0);
    const auto opaqueIn = [](U32x16 d, U32x16 a, __mmask16 lanes) VORN_TARGET_AVX512
    { return (Opaque(d) & NotZero(a) & lanes) == lanes; };
    const auto overOpaque = [](U32x16 d, U32x16 share, U32x16 a) VORN_TARGET_AVX512
    { return OverOpaque(d, share, a); };
    for (int64_t done = 0; done < count; done += Group)
    {
        const __mmask16 inSpan =
            count - done >= Group ? __mmask16(0xFFFF) : __mmask16((1u << (count - done)) - 1);
        __m512i texels, alpha;
        const bool fetched = Filter ? FilterSixteen(texture, limit, uh, vh, &texels, &alpha)
                                    : NearestSixteen(texture, uh, vh, growing, &texels);
        if (!Filter && fetched)
            alpha = _mm512_srli_epi32(texels, 24);
        if (!fetched)
        {
            // Two groups of eight, which also read the texture's edges.
            __m256i lowTexels, lowAlpha, highTexels, highAlpha;
            FetchEight<Filter>(run, _mm512_castsi512_si256(uh), _mm512_castsi512_si256(vh),
                               &lowTexels, &lowAlpha);
            FetchEight<Filter>(run, _mm512_extracti64x4_epi64(uh, 1),
                               _mm512_extracti64x4_epi64(vh, 1), &highTexels, &highAlpha);
            texels = _mm512_inserti64x4(_mm512_castsi256_si512(lowTexels), highTexels, 1);
            alpha = _mm512_inserti64x4(_mm512_castsi256_si512(lowAlpha), highAlpha, 1);
        }
        if (PlainCoverage &&
            (_mm512_cmpeq_epi32_mask(_mm512_and_si512(alpha, solid), solid) & inSpan) == inSpan)
        {
            // Every texel alpha 240 or more: all written opaque.
            StoreLanes(pixels + done, inSpan, Lanes::Pack(V{RawU32x16(texels)}));
            uh = _mm512_add_epi32(uh, stepU);
            vh = _mm512_add_epi32(vh, stepV);
            continue;
        }
        const typename Lanes::Shaded s =
            Lanes::Prepare(V{RawU32x16(_mm512_or_si512(texels, _mm512_slli_epi32(alpha, 24)))},
                           vertex.value, global);
        uh = _mm512_add_epi32(uh, stepU);
        vh = _mm512_add_epi32(vh, stepV);
        vertex.Advance();
        // Lanes left as they are are not written at all.
        const __mmask16 drawn = Above8(s.t) & inSpan;
        const __mmask16 mixed = drawn & ~AtLeast240(s.a);
        if (drawn == 0)
            continue;
        if (mixed == 0)
            StoreLanes(pixels + done, drawn, Lanes::Pack(s.opaque));
        else
            StoreLanes(
                pixels + done, drawn,
                Mixed<Lanes>(LoadLanes(pixels + done, inSpan), s, mixed, opaqueIn, overOpaque));
    }
    _mm256_zeroupper();
    return count;
}

} // namespace

template <F Format, bool VertexColour, bool GlobalColour, bool Filter>
int64_t VectorSpanBlend::Run(const RasterTexture& texture, const RasterGlobalColor& colour,
                             const Span& span, int64_t count, void* pixels)
{
    // The vector forms take indexes as signed.
    if (!VectorTexelFetch::Available() || texture.texelCount > 0x7FFFFFFF)
        return 0;
    auto* first = static_cast<PixelOf<Format>*>(pixels);
    if (VectorTexelFetch::WideFormAvailable())
        return RunAvx512<Format, VertexColour, GlobalColour, Filter>(texture, colour, span, count,
                                                                     first);
    return RunAvx2<Format, VertexColour, GlobalColour, Filter>(texture, colour, span, count, first);
}

#else

template <F Format, bool VertexColour, bool GlobalColour, bool Filter>
int64_t VectorSpanBlend::Run(const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t,
                             void*)
{
    return 0;
}

#endif

// Every blended member.
#define VORN_SPAN_BLEND(format)                                                                    \
    template int64_t VectorSpanBlend::Run<format, false, false, false>(                            \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, false, false, true>(                             \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, false, true, false>(                             \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, false, true, true>(                              \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, true, false, false>(                             \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, true, false, true>(                              \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, true, true, false>(                              \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);              \
    template int64_t VectorSpanBlend::Run<format, true, true, true>(                               \
        const RasterTexture&, const RasterGlobalColor&, const Span&, int64_t, void*);

VORN_SPAN_BLEND(F::Argb8888)
VORN_SPAN_BLEND(F::Rgb888)
VORN_SPAN_BLEND(F::Rgb565)
VORN_SPAN_BLEND(F::Rgb555)

#undef VORN_SPAN_BLEND

} // namespace Vorn
