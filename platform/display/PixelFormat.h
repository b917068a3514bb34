/*
 * Describes a pixel layout by its depth and channel masks, and compares layouts field by field, so
 * surfaces can be matched before raw pixels are copied.
 */
#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Bits per pixel and channel masks of a surface.
struct PixelFormat
{
    int32_t bitCount = 32;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;

    static constexpr PixelFormat Xrgb8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF}; }
    static constexpr PixelFormat Xbgr8888() { return {32, 0x000000FF, 0x0000FF00, 0x00FF0000}; }
    static constexpr PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F}; }
    static constexpr PixelFormat Rgb555() { return {16, 0x7C00, 0x03E0, 0x001F}; }

    // Counts whole bytes only: 16 bits give 2, and a depth below 8 gives 0.
    int32_t BytesPerPixel() const { return bitCount / 8; }
    bool operator==(const PixelFormat& other) const = default;
};

} // namespace Vorn::Platform
