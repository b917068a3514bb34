#pragma once

#include "framework/graphics/DDInterface.h"
#include "platform/display/SurfaceDesc.h"

#include <cstddef>
#include <cstdint>

namespace Vorn
{

// The pixel layouts that the surface loops have vector forms for: 32-bit with 8-bit
// channels in the order of ARGB words, and the 16-bit 5-6-5 and 5-5-5 layouts.
enum class SurfaceLayout
{
    Other,
    Argb32,
    Rgb565,
    Rgb555,
};

// A locked surface as the surface loops see it: its pixels and masks, and the
// display's bit counts, shifts and saturation tables.
struct SurfaceTarget
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;
    uint32_t mask[3] = {};
    int32_t shift[3] = {};
    int32_t channelBits[3] = {};
    const int32_t* saturate[3] = {};
    bool standardOrder = false;

    SurfaceTarget(const Platform::SurfaceDesc& desc, const DDInterface& display)
        : bits(desc.bits), pitch(desc.pitch), width(desc.width), height(desc.height),
          bitCount(desc.format.bitCount), mask{desc.format.redMask, desc.format.greenMask,
                                               desc.format.blueMask},
          shift{display.redShift, display.greenShift, display.blueShift},
          channelBits{display.redBits, display.greenBits, display.blueBits},
          saturate{display.redSaturate.data(), display.greenSaturate.data(),
                   display.blueSaturate.data()},
          standardOrder(DDInterface::primaryMasksStandardOrder)
    {
    }

    template <class T> T* Row(int32_t y) const
    {
        return reinterpret_cast<T*>(bits + ptrdiff_t(y) * pitch);
    }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool Is565() const { return bitCount == 16 && mask[1] == 0x07E0; }
    bool Is555() const { return bitCount == 16 && mask[1] == 0x03E0; }
    // The spread mask of the dedicated 16-bit layouts; 0 for any other layout.
    uint32_t SpreadMask() const { return Is565() ? 0x07E0F81Fu : (Is555() ? 0x03E07C1Fu : 0u); }
    SurfaceLayout Layout() const
    {
        const auto is = [this](int32_t bits, uint32_t red, uint32_t green, uint32_t blue,
                               int32_t redShift, int32_t greenShift, int32_t greenBits)
        {
            return bitCount == bits && standardOrder && mask[0] == red && mask[1] == green &&
                   mask[2] == blue && shift[0] == redShift && shift[1] == greenShift &&
                   shift[2] == 0 && channelBits[1] == greenBits &&
                   channelBits[0] == (bits == 32 ? 8 : 5) && channelBits[2] == channelBits[0];
        };
        if (is(32, 0xFF0000, 0xFF00, 0xFF, 16, 8, 8))
            return SurfaceLayout::Argb32;
        if (is(16, 0xF800, 0x07E0, 0x1F, 11, 5, 6))
            return SurfaceLayout::Rgb565;
        if (is(16, 0x7C00, 0x03E0, 0x1F, 10, 5, 5))
            return SurfaceLayout::Rgb555;
        return SurfaceLayout::Other;
    }
};

} // namespace Vorn
