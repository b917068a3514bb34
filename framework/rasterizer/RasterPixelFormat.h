#pragma once

#include <cstdint>

namespace Vorn
{

// Destination pixel layout handed to the triangle rasterizer.
enum class RasterPixelFormat : uint32_t
{
    Argb8888 = 0x8888, // memory images: alpha kept
    Rgb888 = 0x888,    // 32-bit surfaces: top byte carries no alpha
    Rgb565 = 0x565,
    Rgb555 = 0x555,
};

} // namespace Vorn
