/*
 * Draws a row of alpha-blended, bilinearly sampled pixels eight or sixteen at a time. Run picks
 * the instruction set, RotatedForLayout turns the runtime layout into a template argument, and
 * RotatedGroups steps through the row, building a Footprint for each group and passing it to Blend
 * with the pixels already there. Only whole groups are drawn, so the returned count tells the
 * caller where the remaining pixels start.
 */
#include "framework/graphics/RotatedRowVector.h"

#include "framework/rasterizer/VectorLanes.h"

#include <type_traits>

namespace Vorn
{

#ifdef VORN_VECTOR_LANES

#include <immintrin.h>

namespace
{

using namespace Lanes;
using Samples = RotatedRowVector::Samples;

// Not forced inline: they are inlined once the rows they serve are, in code for their
// instruction set.
VORN_TARGET_AVX2 inline U32x8 Gather(const uint32_t* base, I32x8 index)
{
    return {RawU32x8(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), (__m256i)index.raw, 4))};
}

VORN_TARGET_AVX512 inline U32x16 Gather(const uint32_t* base, I32x16 index)
{
    return {RawU32x16(
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, (__m512i)index.raw, base, 4))};
}

// The four texels around each lane's sample and their weights: the bilinear factor of
// the 16.16 fraction times the texel's alpha.
template <class V> struct Footprint
{
    // Upper left, upper right, lower left, lower right; bilinear below is listed in the same
    // order.
    V p[4];
    V w[4];

    template <class S> VORN_LANES_INLINE Footprint(const Samples& s, S u, S v)
    {
        // Sides below 32768 keep both the 16.16 positions and this row-times-width index within 32
        // signed bits.
        const S index = (v >> 16) * s.width + (u >> 16);
        p[0] = Gather(s.texels, index);
        p[1] = Gather(s.texels + 1, index);
        p[2] = Gather(s.texels + s.width, index);
        p[3] = Gather(s.texels + s.width + 1, index);
        // Forcing the fraction odd keeps fu and gu within 1 to 0xFFFF, so their products fit 32
        // unsigned bits. A fraction of 0 gives gu = 0xFFFF; a plain 0x10000 squared would wrap to
        // 0.
        const V fu = (Bits<V>(u) & 0xFFFE) + 1;
        const V fv = (Bits<V>(v) & 0xFFFE) + 1;
        const V gu = 0x10000 - fu;
        const V gv = 0x10000 - fv;
        const V bilinear[4] = {(gu * gv) >> 16, (fu * gv) >> 16, (fv * gu) >> 16, (fu * fv) >> 16};
        for (int k = 0; k < 4; ++k)
            w[k] = (bilinear[k] * (p[k] >> 24)) >> 16;
    }

    VORN_LANES_INLINE V Total() const { return w[0] + w[1] + w[2] + w[3]; }
    // The weighted sum of the texels' bits under mask, each shifted right by shift first.
    VORN_LANES_INLINE V Sum(int shift, uint32_t mask) const
    {
        return ((p[0] >> shift) & mask) * w[0] + ((p[1] >> shift) & mask) * w[1] +
               ((p[2] >> shift) & mask) * w[2] + ((p[3] >> shift) & mask) * w[3];
    }
};

// The plain row's blend of the footprint over the destination pixel d, for one layout.
template <class V, SurfaceLayout L> VORN_LANES_INLINE V Blend(const Footprint<V>& f, V d)
{
    // The weights total at most 254, even for opaque texels, so k stays within 2 to 256; four
    // transparent texels give 256.
    const V k = 256 - f.Total();
    if constexpr (L == SurfaceLayout::Argb32)
    {
        // Red and blue share one word: each sum is at most 255 * 254 = 64770, so blue cannot carry
        // into red. The result's top byte is 0.
        const V rb = f.Sum(0, 0x00FF00FF);
        const V g = f.Sum(0, 0x0000FF00);
        return (((rb >> 8) & 0x00FF00FF) + ((((d & 0x00FF00FF) * k) >> 8) & 0x00FF00FF)) |
               (((g >> 8) & 0x0000FF00) + ((((d & 0x0000FF00) * k) >> 8) & 0x0000FF00));
    }
    else
    {
        constexpr bool six = L == SurfaceLayout::Rgb565;
        // A 16-bit pixel is doubled and masked so that green sits in the upper half, leaving room
        // above each channel for a multiplication by k >> 3, at most 32.
        constexpr uint32_t spread = six ? 0x07E0F81Fu : 0x03E07C1Fu;
        const V red = f.Sum(16, 0xFF) >> 8;
        const V green = f.Sum(8, 0xFF) >> 8;
        const V blue = f.Sum(0, 0xFF) >> 8;
        const V source = six ? (((green >> 2) << 21) | ((red >> 3) << 11) | (blue >> 3))
                             : (((green >> 3) << 21) | ((red >> 3) << 10) | (blue >> 3));
        const V low = d & 0xFFFF;
        const V spreadDest = ((low << 16) | low) & spread;
        const V r = (source + ((((k >> 3) * spreadDest) >> 5) & spread)) & spread;
        // Brings green down from bit 21 to bit 5, between red and blue.
        return (r | (r >> 16)) & 0xFFFF;
    }
}

// Whole groups of lanes of the row; returns the pixels drawn.
template <class V, SurfaceLayout L>
VORN_LANES_INLINE int RotatedGroups(void* dest, int n, const Samples& s)
{
    using Pixel = std::conditional_t<L == SurfaceLayout::Argb32, uint32_t, uint16_t>;
    using S = typename Shape<V>::Signed;
    Pixel* out = static_cast<Pixel*>(dest);
    // 21 pixels in lanes of eight give 16 here.
    const int whole = n / Count<V> * Count<V>;
    const S steps = Bits<S>(Index<V>());
    const S du = steps * int32_t(s.du);
    const S dv = steps * int32_t(s.dv);
    int64_t u = s.u;
    int64_t v = s.v;
    for (int i = 0; i < whole; i += Count<V>, u += Count<V> * s.du, v += Count<V> * s.dv)
    {
        const Footprint<V> f(s, Splat<S>(int32_t(u)) + du, Splat<S>(int32_t(v)) + dv);
        Store(out + i, Blend<V, L>(f, Load<V>(out + i)));
    }
    return whole;
}

template <class V>
VORN_LANES_INLINE int RotatedForLayout(SurfaceLayout layout, void* dest, int n, const Samples& s)
{
    switch (layout)
    {
    case SurfaceLayout::Argb32:
        return RotatedGroups<V, SurfaceLayout::Argb32>(dest, n, s);
    case SurfaceLayout::Rgb565:
        return RotatedGroups<V, SurfaceLayout::Rgb565>(dest, n, s);
    case SurfaceLayout::Rgb555:
        return RotatedGroups<V, SurfaceLayout::Rgb555>(dest, n, s);
    case SurfaceLayout::Other:
        break;
    }
    return 0;
}

VORN_TARGET_AVX2 int RotatedRunAvx2(SurfaceLayout layout, void* dest, int n, const Samples& s)
{
    return RotatedForLayout<U32x8>(layout, dest, n, s);
}

// Groups of sixteen, then one of eight where that many are left.
VORN_TARGET_AVX512 int RotatedRunAvx512(SurfaceLayout layout, void* dest, int n, const Samples& s)
{
    const int done = RotatedForLayout<U32x16>(layout, dest, n, s);
    if (n - done < 8)
        return done;
    // With n = 30, sixteen are drawn and 14 remain, so the eight-lane code continues at pixel 16
    // and the result is 24.
    Samples rest = s;
    rest.u += done * s.du;
    rest.v += done * s.dv;
    const int bytes = layout == SurfaceLayout::Argb32 ? 4 : 2;
    return done + RotatedForLayout<U32x8>(layout, static_cast<uint8_t*>(dest) + done * bytes,
                                          n - done, rest);
}

} // namespace

int RotatedRowVector::Run(SurfaceLayout layout, BlitRow::Vectors vectors, void* dest, int n,
                          const Samples& samples)
{
    if (layout == SurfaceLayout::Other || vectors == BlitRow::Vectors::None)
        return 0;
    // Anything but Avx512 takes the eight-lane path.
    return vectors == BlitRow::Vectors::Avx512 ? RotatedRunAvx512(layout, dest, n, samples)
                                               : RotatedRunAvx2(layout, dest, n, samples);
}

#else

// Without vector lanes the whole row is left to the caller.
int RotatedRowVector::Run(SurfaceLayout, BlitRow::Vectors, void*, int, const Samples&)
{
    return 0;
}

#endif

} // namespace Vorn
