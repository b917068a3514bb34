#include "framework/graphics/SurfaceRowVector.h"

#include "framework/rasterizer/VectorLanes.h"

#include <type_traits>

namespace Vorn
{

#ifdef VORN_VECTOR_LANES

#include <immintrin.h>

namespace
{

using namespace Lanes;
using Op = SurfaceRow::Op;

// The tint's factors in every lane.
template <class V> struct TintLanes
{
    V ta;
    V tc[3];
    // The source alpha that puts a pixel alone (untouched by the destination): 255 with
    // a full tint alpha, else one no pixel has.
    V alone;

    explicit TintLanes(const SurfaceRow::Tint& tint)
        : ta(Splat<V>(tint.ta)), tc{Splat<V>(tint.tc[0]), Splat<V>(tint.tc[1]),
                                    Splat<V>(tint.tc[2])},
          alone(Splat<V>(tint.ta == 255 ? 255 : 256))
    {
    }
};

// Each plain formula of SurfaceRow on the lanes of V, for one layout. Every lane
// computes with the same 32-bit words as the plain code.
template <class V, SurfaceLayout L> struct LanePixels
{
    static constexpr bool wide = L == SurfaceLayout::Argb32;
    static constexpr uint32_t spread = L == SurfaceLayout::Rgb565 ? 0x07E0F81Fu : 0x03E07C1Fu;

    static constexpr uint32_t Mask(int k)
    {
        constexpr uint32_t masks[3][3] = {
            {0xFF0000, 0xFF00, 0xFF}, {0xF800, 0x07E0, 0x1F}, {0x7C00, 0x03E0, 0x1F}};
        return masks[L == SurfaceLayout::Argb32 ? 0 : (L == SurfaceLayout::Rgb565 ? 1 : 2)][k];
    }
    static constexpr int Shift(int k)
    {
        return wide ? 16 - 8 * k
                    : (k == 0 ? (L == SurfaceLayout::Rgb565 ? 11 : 10) : 5 - 5 * (k / 2));
    }
    static constexpr uint32_t FieldMax(int k) { return Mask(k) >> Shift(k); }

    static VORN_LANES_INLINE V Spread(V v)
    {
        v &= 0xFFFF;
        return ((v << 16) | v) & spread;
    }
    static VORN_LANES_INLINE V Fold(V r) { return (r | (r >> 16)) & 0xFFFF; }

    static VORN_LANES_INLINE V Over(V d, V p)
    {
        const V a = p >> 24;
        V mixed;
        if constexpr (wide)
            mixed = ((((d & 0x00FF00FF) * (256 - a)) >> 8) & 0x00FF00FF) + p +
                    ((((d & 0x0000FF00) * (256 - a)) >> 8) & 0x0000FF00);
        else
            mixed = (Fold(((((256 - a) >> 3) * Spread(d)) >> 5) & spread) + p) & 0xFFFF;
        return Select(a == 0, d, mixed);
    }

    // Channel K's field of a pixel, and a value put in that field. The channels are
    // template arguments so that their masks and shifts are constants.
    template <int K> static VORN_LANES_INLINE V Field(V v) { return (v >> Shift(K)) & FieldMax(K); }
    template <int K> static VORN_LANES_INLINE V Place(V v) { return (v & FieldMax(K)) << Shift(K); }

    // (p tc) >> 8 for channel K, and (d inv + p tc) >> 8.
    template <int K> static VORN_LANES_INLINE V TintedAlone(V p, const TintLanes<V>& t)
    {
        return Place<K>((Field<K>(p) * t.tc[K]) >> 8);
    }
    template <int K> static VORN_LANES_INLINE V TintedMix(V d, V p, V inv, const TintLanes<V>& t)
    {
        return Place<K>((Field<K>(d) * inv + Field<K>(p) * t.tc[K]) >> 8);
    }

    template <bool Grey> static VORN_LANES_INLINE V TintedOver(V d, V p, const TintLanes<V>& t)
    {
        const V a = p >> 24;
        const V inv = 256 - DivideBy255(a * t.ta);
        V alone, mixed;
        if constexpr (Grey && wide)
        {
            const V g = t.tc[0];
            alone = (((g * (p & 0x00FF00FF)) >> 8) & 0x00FF00FF) |
                    ((((p & 0x0000FF00) * g) >> 8) & 0x0000FF00);
            mixed = ((((d & 0x00FF00FF) * inv + (p & 0x00FF00FF) * g) >> 8) & 0x00FF00FF) |
                    ((((d & 0x0000FF00) * inv + (p & 0x0000FF00) * g) >> 8) & 0x0000FF00);
        }
        else if constexpr (Grey)
        {
            const V g = t.tc[0] >> 3;
            alone = Fold(((g * Spread(p)) >> 5) & spread);
            mixed = Fold(((g * Spread(p) + Spread(d) * (inv >> 3)) >> 5) & spread);
        }
        else
        {
            // Each channel's field on its own, which no 32-bit product overflows: the
            // plain code's 64-bit sums give the same fields.
            alone = TintedAlone<0>(p, t) | TintedAlone<1>(p, t) | TintedAlone<2>(p, t);
            mixed = TintedMix<0>(d, p, inv, t) | TintedMix<1>(d, p, inv, t) |
                    TintedMix<2>(d, p, inv, t);
        }
        return Select(a == 0, d, Select(a == t.alone, alone, mixed));
    }

    static VORN_LANES_INLINE V KeyedCopy(V d, V p) { return Select(p >= 0x01000000, p, d); }

    static VORN_LANES_INLINE V Often(V d, V s)
    {
        const V a = s >> 24;
        if constexpr (wide)
        {
            constexpr uint32_t redBlue = 0x00FF00FF, green = 0x0000FF00;
            return (((d & redBlue) + ((((s & redBlue) - (d & redBlue)) * a) >> 8)) & redBlue) |
                   (((d & green) + ((((s & green) - (d & green)) * a) >> 8)) & green);
        }
        else
        {
            const V D = Spread(d);
            const V S = L == SurfaceLayout::Rgb565
                            ? ((s & 0xFC00) << 11) | ((s >> 3) & 0x1F) | ((s >> 8) & 0xF800)
                            : ((s >> 3) & 0x1F) | ((s >> 9) & 0x7C00) | ((s & 0xF800) << 10);
            return Fold((D + (((S - D) * (a >> 3)) >> 5)) & spread);
        }
    }

    // Channel K added with saturation; Tinted scales the source's by the tint.
    template <int K, bool Tinted>
    static VORN_LANES_INLINE V SaturatedChannel(V d, V p, const TintLanes<V>& t)
    {
        constexpr uint32_t m = Mask(K);
        // Untinted, the fields' sum holds the field's own low bits at 0, so its minimum
        // with the mask is the table's sum held to the field's maximum.
        if constexpr (!Tinted)
            return Min((d & m) + (p & m), Splat<V>(m));
        const V index = ((d & m) >> Shift(K)) + ((t.tc[K] * ((p & m) >> Shift(K))) >> 8);
        return Min(index, Splat<V>(FieldMax(K))) << Shift(K);
    }
    template <bool Tinted> static VORN_LANES_INLINE V Saturated(V d, V p, const TintLanes<V>& t)
    {
        if constexpr (wide && !Tinted)
        {
            // Byte by byte: x + y held to 255 is x + min(y, 255 - x).
            using Octets = typename Shape<V>::Octets;
            const Octets x = Bits<Octets>(d & 0xFFFFFFu), y = Bits<Octets>(p & 0xFFFFFFu);
            return Bits<V>(x + Min(y, ~x));
        }
        return SaturatedChannel<0, Tinted>(d, p, t) | SaturatedChannel<1, Tinted>(d, p, t) |
               SaturatedChannel<2, Tinted>(d, p, t);
    }

    // ((d & m) w) >> 8 & m summed over the channels' masks m.
    static VORN_LANES_INLINE V Weighted(V d, V w)
    {
        return ((((d & Mask(0)) * w) >> 8) & Mask(0)) + ((((d & Mask(1)) * w) >> 8) & Mask(1)) +
               ((((d & Mask(2)) * w) >> 8) & Mask(2));
    }

    static VORN_LANES_INLINE V StretchOver(V d, V p)
    {
        const V a = p >> 24;
        return Select(a == 0, d, p + Weighted(d, 256 - a));
    }

    // ((d & m) inv + (p & m) tc) >> 8 & m for channel K's mask m.
    template <int K>
    static VORN_LANES_INLINE V StretchTintedChannel(V d, V p, V inv, const TintLanes<V>& t)
    {
        return ((((d & Mask(K)) * inv) + (p & Mask(K)) * t.tc[K]) >> 8) & Mask(K);
    }

    static VORN_LANES_INLINE V StretchTintedOver(V d, V p, const TintLanes<V>& t)
    {
        const V scaled = DivideBy255((p >> 24) * t.ta);
        const V inv = 256 - scaled;
        return Select(scaled == 0, d,
                      StretchTintedChannel<0>(d, p, inv, t) +
                          StretchTintedChannel<1>(d, p, inv, t) +
                          StretchTintedChannel<2>(d, p, inv, t));
    }

    // The lanes that the op leaves as they are, known from the source alone (none for
    // Copy and Often).
    static VORN_LANES_INLINE typename Shape<V>::Signed Kept(Op op, V p, const TintLanes<V>& t)
    {
        switch (op)
        {
        case Op::Additive:
        case Op::TintedAdditive:
            return (p & 0x00FFFFFF) == 0;
        case Op::StretchAdditive:
        case Op::StretchTintedAdditive:
            return p == 0;
        case Op::StretchTintedOver:
            return DivideBy255((p >> 24) * t.ta) == 0;
        case Op::Copy:
        case Op::Often:
            return p != p;
        default:
            return (p >> 24) == 0;
        }
    }

    static VORN_LANES_INLINE V Pixel(Op op, bool grey, V d, V p, const TintLanes<V>& t)
    {
        switch (op)
        {
        case Op::Over:
            return Over(d, p);
        case Op::TintedOver:
            return grey ? TintedOver<true>(d, p, t) : TintedOver<false>(d, p, t);
        case Op::Copy:
            return p;
        case Op::KeyedCopy:
            return KeyedCopy(d, p);
        case Op::Often:
            return Often(d, p);
        case Op::Additive:
            return Select((p & 0x00FFFFFF) == 0, d, Saturated<false>(d, p, t));
        case Op::TintedAdditive:
            return Select((p & 0x00FFFFFF) == 0, d, Saturated<true>(d, p, t));
        case Op::StretchOver:
            return StretchOver(d, p);
        case Op::StretchTintedOver:
            return StretchTintedOver(d, p, t);
        case Op::StretchAdditive:
            return Select(p == 0, d, Saturated<false>(d, p, t));
        case Op::StretchTintedAdditive:
            return Select(p == 0, d, Saturated<true>(d, p, t));
        }
        return d;
    }
};

// Whether the loop tests for groups the op leaves whole. Copy and Often leave none; the
// 16-bit additive loops ran slower with the test than without it.
template <SurfaceLayout L, Op O>
constexpr bool Skips = O != Op::Copy&& O != Op::Often &&
                       (L == SurfaceLayout::Argb32 ||
                        (O != Op::Additive && O != Op::TintedAdditive));

// The block's rows through whole groups of lanes from column first on; O and Grey are
// fixed so that the loop holds a single formula. Groups that the op leaves whole (allSet
// of the kept lanes) are neither read nor written. Returns the columns done.
template <class V, SurfaceLayout L, Op O, bool Grey, class AllSet>
VORN_LANES_INLINE int Groups(const SurfaceRow::Block& block, int first,
                             const SurfaceRow::Tint& tint, AllSet allSet)
{
    using Pixel = std::conditional_t<L == SurfaceLayout::Argb32, uint32_t, uint16_t>;
    using Lanes = LanePixels<V, L>;
    const TintLanes<V> t(tint);
    const int whole = (block.width - first) / Count<V> * Count<V>;
    for (int row = 0; row < block.height; ++row)
    {
        Pixel* dest = reinterpret_cast<Pixel*>(static_cast<uint8_t*>(block.dest) +
                                               ptrdiff_t(row) * block.destPitch) +
                      first;
        const uint32_t* source = block.source + ptrdiff_t(row) * block.sourcePitch + first;
        for (int i = 0; i < whole; i += Count<V>)
        {
            const V p = Load<V>(source + i);
            if constexpr (Skips<L, O>)
                if (allSet(Lanes::Kept(O, p, t)))
                    continue;
            const V d = O == Op::Copy ? V{} : Load<V>(dest + i);
            Store(dest + i, Lanes::Pixel(O, Grey, d, p, t));
        }
    }
    return whole;
}

template <class V, SurfaceLayout L, class AllSet>
VORN_LANES_INLINE int ForLayout(Op op, const SurfaceRow::Block& block, int first,
                                const SurfaceRow::Tint& tint, AllSet allSet)
{
    switch (op)
    {
    case Op::Over:
        return Groups<V, L, Op::Over, false>(block, first, tint, allSet);
    case Op::TintedOver:
        return tint.grey ? Groups<V, L, Op::TintedOver, true>(block, first, tint, allSet)
                         : Groups<V, L, Op::TintedOver, false>(block, first, tint, allSet);
    case Op::Copy:
        return Groups<V, L, Op::Copy, false>(block, first, tint, allSet);
    case Op::KeyedCopy:
        return Groups<V, L, Op::KeyedCopy, false>(block, first, tint, allSet);
    case Op::Often:
        return Groups<V, L, Op::Often, false>(block, first, tint, allSet);
    case Op::Additive:
        return Groups<V, L, Op::Additive, false>(block, first, tint, allSet);
    case Op::TintedAdditive:
        return Groups<V, L, Op::TintedAdditive, false>(block, first, tint, allSet);
    case Op::StretchOver:
        return Groups<V, L, Op::StretchOver, false>(block, first, tint, allSet);
    case Op::StretchTintedOver:
        return Groups<V, L, Op::StretchTintedOver, false>(block, first, tint, allSet);
    case Op::StretchAdditive:
        return Groups<V, L, Op::StretchAdditive, false>(block, first, tint, allSet);
    case Op::StretchTintedAdditive:
        return Groups<V, L, Op::StretchTintedAdditive, false>(block, first, tint, allSet);
    }
    return 0;
}

template <class V, class AllSet>
VORN_LANES_INLINE int ForWidth(Op op, SurfaceLayout layout, const SurfaceRow::Block& block,
                               int first, const SurfaceRow::Tint& tint, AllSet allSet)
{
    switch (layout)
    {
    case SurfaceLayout::Argb32:
        return ForLayout<V, SurfaceLayout::Argb32>(op, block, first, tint, allSet);
    case SurfaceLayout::Rgb565:
        return ForLayout<V, SurfaceLayout::Rgb565>(op, block, first, tint, allSet);
    case SurfaceLayout::Rgb555:
        return ForLayout<V, SurfaceLayout::Rgb555>(op, block, first, tint, allSet);
    case SurfaceLayout::Other:
        break;
    }
    return 0;
}

VORN_TARGET_AVX2 bool AllSet(I32x8 mask)
{
    return _mm256_movemask_ps(_mm256_castsi256_ps((__m256i)mask.raw)) == 0xFF;
}

VORN_TARGET_AVX512 bool AllSet(I32x16 mask)
{
    const __m512i bits = (__m512i)mask.raw;
    return _mm512_test_epi32_mask(bits, bits) == 0xFFFF;
}

VORN_TARGET_AVX2 int RunAvx2(Op op, SurfaceLayout layout, const SurfaceRow::Block& block,
                             const SurfaceRow::Tint& tint)
{
    return ForWidth<U32x8>(op, layout, block, 0, tint,
                           [](I32x8 mask) VORN_TARGET_AVX2 { return AllSet(mask); });
}

// Groups of sixteen, then one of eight where that many are left.
VORN_TARGET_AVX512 int RunAvx512(Op op, SurfaceLayout layout, const SurfaceRow::Block& block,
                                 const SurfaceRow::Tint& tint)
{
    int done = ForWidth<U32x16>(op, layout, block, 0, tint,
                                [](I32x16 mask) VORN_TARGET_AVX512 { return AllSet(mask); });
    if (block.width - done >= 8)
        done += ForWidth<U32x8>(op, layout, block, done, tint,
                                [](I32x8 mask) VORN_TARGET_AVX512 { return AllSet(mask); });
    return done;
}

} // namespace

int SurfaceRowVector::Run(SurfaceRow::Op op, SurfaceLayout layout, BlitRow::Vectors vectors,
                          const SurfaceRow::Block& block, const SurfaceRow::Tint& tint)
{
    if (layout == SurfaceLayout::Other || vectors == BlitRow::Vectors::None)
        return 0;
    return vectors == BlitRow::Vectors::Avx512 ? RunAvx512(op, layout, block, tint)
                                               : RunAvx2(op, layout, block, tint);
}

#else

int SurfaceRowVector::Run(SurfaceRow::Op, SurfaceLayout, BlitRow::Vectors, const SurfaceRow::Block&,
                          const SurfaceRow::Tint&)
{
    return 0;
}

#endif

} // namespace Vorn
