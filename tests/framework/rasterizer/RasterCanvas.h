/*
 * Gives the rasterizer tests a block of memory to draw into and ways to read it back. The
 * constructor sizes the buffer and fills the pixels, a filler then writes through the raw bytes or
 * through Target, and At, Mask or a comparison of the bytes shows the result. At and Set find a
 * pixel by the same stride, so they agree whatever the margin.
 */
#pragma once

#include "framework/rasterizer/RasterPixelFormat.h"
#include "framework/rasterizer/RasterVertex.h"
#include "framework/rasterizer/Rasterizer.h"
#include "framework/rasterizer/RasterizerVariantTable.h"
#include "framework/rasterizer/TriangleStripRasterizer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vorn::Test
{

// A destination buffer of any rasterizer format, with an optional margin of bytes
// after each row (the pitch is then not a whole number of pixels).
class RasterCanvas
{
public:
    // The buffer starts zeroed and has 64 bytes after the last row. Fill touches pixels only, so
    // margin and tail stay zero until something else writes there.
    RasterCanvas(RasterPixelFormat format, int width, int height, int padBytes = 0,
                 uint32_t fill = 0)
        : format(format), width(width), height(height), pitch(width * PixelSize(format) + padBytes),
          bytes(static_cast<size_t>(pitch) * height + 64)
    {
        Fill(fill);
    }

    static int PixelSize(RasterPixelFormat format)
    {
        return format == RasterPixelFormat::Rgb565 || format == RasterPixelFormat::Rgb555 ? 2 : 4;
    }

    // Rounds the pitch down to whole pixels: ten four-byte pixels with 3 bytes of margin give a
    // pitch of 43 and a stride of 40.
    int Stride() const { return pitch / PixelSize(format) * PixelSize(format); }

    void Fill(uint32_t value)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Set(x, y, value);
    }

    uint32_t At(int x, int y) const
    {
        const uint8_t* p = bytes.data() + static_cast<size_t>(y) * Stride() + x * PixelSize(format);
        if (PixelSize(format) == 2)
        {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    void Set(int x, int y, uint32_t value)
    {
        uint8_t* p = bytes.data() + static_cast<size_t>(y) * Stride() + x * PixelSize(format);
        if (PixelSize(format) == 2)
        {
            // Two-byte formats keep only the low half, so a background given to Mask must fit in
            // 16 bits to match.
            const uint16_t v = static_cast<uint16_t>(value);
            std::memcpy(p, &v, 2);
        }
        else
        {
            std::memcpy(p, &value, 4);
        }
    }

    // The target points into bytes, so the canvas must outlive it.
    RasterTarget Target() { return {bytes.data(), pitch, format}; }

    // One character per pixel: '#' where the pixel differs from background.
    std::string Mask(uint32_t background) const
    {
        std::string out;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                out += At(x, y) == background ? '.' : '#';
            out += '\n';
        }
        return out;
    }

    RasterPixelFormat format;
    int width;
    int height;
    // Must stay declared before bytes, whose size is computed from it.
    int pitch;
    std::vector<uint8_t> bytes;
};

// Converts to 16.16 fixed point, cutting toward zero: 1.5 becomes 0x18000. Only the position is
// set here.
inline RasterVertex Fixed(double x, double y)
{
    RasterVertex v;
    v.x = static_cast<int32_t>(x * 65536);
    v.y = static_cast<int32_t>(y * 65536);
    return v;
}

} // namespace Vorn::Test
