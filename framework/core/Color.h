#pragma once

#include <cstdint>

namespace Vorn
{

// RGBA colour as four integers 0..255 (not clamped); packs as 0xAARRGGBB.
struct Color
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t alpha = 255;

    static const Color Black;
    static const Color White;

    Color() = default;
    Color(int32_t r, int32_t g, int32_t b) : red(r), green(g), blue(b) {}
    Color(int32_t r, int32_t g, int32_t b, int32_t a) : red(r), green(g), blue(b), alpha(a) {}
    // A packed value whose top byte is 0 is opaque.
    explicit Color(uint32_t argb);

    void CopyOpaque(const Color& source);
    int32_t GetRed() const { return red; }
    int32_t GetGreen() const { return green; }
    int32_t GetBlue() const { return blue; }
    int32_t GetAlpha() const { return alpha; }
    uint32_t ToInt() const;

    bool operator==(const Color& other) const = default;
};

} // namespace Vorn
