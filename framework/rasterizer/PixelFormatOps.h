#pragma once

#include "framework/rasterizer/RasterPixelFormat.h"

#include <array>
#include <cstdint>

namespace Vorn
{

constexpr std::array<uint64_t, 257> MakeBlendReciprocals()
{
    std::array<uint64_t, 257> table{};
    for (uint64_t l = 1; l <= 256; ++l)
        table[l] = ((uint64_t{1} << 40) + l - 1) / l;
    return table;
}

// Exact quotient n / l for n < 2^17 and 1 <= l <= 256 by one multiply: with
// m = ceil(2^40 / l) the error n * (m - 2^40 / l) stays below 2^40 / l.
inline constexpr std::array<uint64_t, 257> BlendReciprocals = MakeBlendReciprocals();

inline uint32_t BlendDivide(uint32_t n, uint32_t l)
{
    return uint32_t((n * BlendReciprocals[l]) >> 40);
}

// Packing and mixing per destination format. Colours are packed like texels
// (red 16..23, green 8..15, blue 0..7); a share already carries the coverage.
template <RasterPixelFormat Format> struct PixelFormatOps;

template <> struct PixelFormatOps<RasterPixelFormat::Argb8888>
{
    using Pixel = uint32_t;

    static Pixel Pack(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

    // "Over" with the destination's alpha; the colour is stored unpremultiplied.
    // Coverage 0 over alpha 0 has no result and leaves the pixel; a quotient
    // above 255 saturates.
    static Pixel Blend(Pixel d, uint32_t share, uint32_t a)
    {
        const uint32_t da = d >> 24;
        const uint32_t h = 256 - a;
        const uint32_t l = 256 - (((256 - da) * h) >> 8);
        if (l == 0)
            return d;
        const auto channel = [&](int shift)
        {
            const uint32_t dc = (d >> shift) & 0xFF;
            const uint32_t sc = (share >> shift) & 0xFF;
            const uint32_t c = BlendDivide(((dc * da) >> 8) * h + sc * 256, l);
            return (c > 255 ? 255u : c) << shift;
        };
        return ((l - 1) << 24) | channel(16) | channel(8) | channel(0);
    }
};

template <> struct PixelFormatOps<RasterPixelFormat::Rgb888>
{
    using Pixel = uint32_t;

    static Pixel Pack(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

    static Pixel Blend(Pixel d, uint32_t share, uint32_t a)
    {
        const uint32_t w = 255 - a;
        const uint32_t redBlue = (((d & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
        const uint32_t green = (((d & 0xFF00u) * w) >> 8) & 0xFF00u;
        return 0xFF000000u | ((redBlue | green) + (share & 0xFFFFFFu));
    }
};

// The two 16-bit layouts differ only in their field masks and shifts.
template <uint32_t RedBlueMask, uint32_t GreenMask, int RedShift, int GreenBits>
struct PixelFormatOps16
{
    using Pixel = uint16_t;

    static Pixel Pack(uint32_t rgb)
    {
        const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return Pixel((r >> 3) << RedShift | (g >> (8 - GreenBits)) << 5 | (b >> 3));
    }

    static Pixel Blend(Pixel d, uint32_t share, uint32_t a)
    {
        const uint32_t w = ((255 - a) >> 3) & 31;
        const uint32_t redBlue = (((d & RedBlueMask) * w) >> 5) & RedBlueMask;
        const uint32_t green = (((d & GreenMask) * w) >> 5) & GreenMask;
        return Pixel(redBlue + green + Pack(share));
    }
};

template <>
struct PixelFormatOps<RasterPixelFormat::Rgb565> : PixelFormatOps16<0xF81F, 0x7E0, 11, 6>
{
};

template <>
struct PixelFormatOps<RasterPixelFormat::Rgb555> : PixelFormatOps16<0x7C1F, 0x3E0, 10, 5>
{
};

// Mixes share S over the destination pixel D at coverage a (0..255).
template <RasterPixelFormat Format>
typename PixelFormatOps<Format>::Pixel BlendIntoPixel(typename PixelFormatOps<Format>::Pixel d,
                                                      uint32_t share, uint32_t a)
{
    return PixelFormatOps<Format>::Blend(d, share, a);
}

} // namespace Vorn
