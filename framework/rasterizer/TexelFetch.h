#pragma once

#include "framework/rasterizer/FixedPoint.h"
#include "framework/rasterizer/RasterGlobalColor.h"
#include "framework/rasterizer/RasterTexture.h"

#include <cstdint>

// Texel reads and the per-channel tints of the textured span fillers. Only the flat
// index is bounded: coordinates are neither wrapped nor clamped.
namespace Vorn::TexelFetch
{

inline uint32_t TexelAt(const RasterTexture& texture, uint32_t index)
{
    return index < texture.texelCount ? texture.texels[index] : 0u;
}

// The texel whose square holds (u, v); the shifts are logical, so a negative
// coordinate names a column or row of 32768 or more.
inline uint32_t FetchTexelNearest(const RasterTexture& texture, int32_t u, int32_t v)
{
    const uint32_t column = static_cast<uint32_t>(u) >> 16;
    const uint32_t row = static_cast<uint32_t>(v) >> 16;
    return TexelAt(texture, texture.width * row + column);
}

// Sum of the four texels, each weighted by its area and its own alpha. The
// channels come out weighted by alpha; the alpha byte is the total weight.
inline uint32_t FetchTexelBilinear(const RasterTexture& texture, int32_t u, int32_t v)
{
    const int32_t uh = FixedPoint::Sub(u, 0x8000);
    const int32_t vh = FixedPoint::Sub(v, 0x8000);
    const uint32_t fx = (static_cast<uint32_t>(uh) & 0xFFFE) + 1;
    const uint32_t fy = (static_cast<uint32_t>(vh) & 0xFFFE) + 1;
    const uint32_t index =
        texture.width * static_cast<uint32_t>(vh >> 16) + static_cast<uint32_t>(uh >> 16);

    uint32_t t00, t10, t01, t11;
    if (uint64_t{index} + texture.width + 1 < texture.texelCount)
    {
        const uint32_t* row = texture.texels + index;
        t00 = row[0];
        t10 = row[1];
        t01 = row[texture.width];
        t11 = row[texture.width + 1];
    }
    else
    {
        t00 = TexelAt(texture, index);
        t10 = TexelAt(texture, index + 1);
        t01 = TexelAt(texture, index + texture.width);
        t11 = TexelAt(texture, index + texture.width + 1);
    }

    const uint32_t gx = 0x10000 - fx, gy = 0x10000 - fy;
    const uint32_t k00 = (((gx * gy) >> 16) * (t00 >> 24)) >> 16;
    const uint32_t k10 = (((fx * gy) >> 16) * (t10 >> 24)) >> 16;
    const uint32_t k01 = (((gx * fy) >> 16) * (t01 >> 24)) >> 16;
    const uint32_t k11 = (((fx * fy) >> 16) * (t11 >> 24)) >> 16;

    const uint32_t redBlue = (t00 & 0xFF00FFu) * k00 + (t10 & 0xFF00FFu) * k10 +
                             (t01 & 0xFF00FFu) * k01 + (t11 & 0xFF00FFu) * k11;
    const uint32_t green = (t00 & 0xFF00u) * k00 + (t10 & 0xFF00u) * k10 + (t01 & 0xFF00u) * k01 +
                           (t11 & 0xFF00u) * k11;
    return ((k00 + k10 + k01 + k11) << 24) | (((redBlue & 0xFF00FF00u) | (green & 0xFF0000u)) >> 8);
}

// Each channel times its factor, >> 8, in place in the packed word (products that
// exceed a byte wrap under the masks). The alpha byte comes out 0.
inline uint32_t Modulate(uint32_t c, uint32_t fr, uint32_t fg, uint32_t fb)
{
    return (((c & 0xFF0000u) * fr & 0xFF000000u) | ((c & 0xFF00u) * fg & 0xFF0000u) |
            ((c & 0xFFu) * fb & 0xFF00u)) >>
           8;
}

inline uint32_t ModulateByGlobalColor(uint32_t c, const RasterGlobalColor& colour)
{
    return Modulate(c, static_cast<uint32_t>(colour.red), static_cast<uint32_t>(colour.green),
                    static_cast<uint32_t>(colour.blue));
}

inline uint32_t ModulateByVertexColor(uint32_t c, uint32_t fr, uint32_t fg, uint32_t fb)
{
    return Modulate(c, fr, fg, fb);
}

} // namespace Vorn::TexelFetch
