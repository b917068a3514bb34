/*
 * Converts colours between four separate channels and one packed 32-bit value.
 */
#include "framework/core/Color.h"

namespace Vorn
{

const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);

// 0x00FF8000 becomes red 255, green 128, blue 0, alpha 255.
Color::Color(uint32_t argb)
    : red(int32_t((argb >> 16) & 0xFF)), green(int32_t((argb >> 8) & 0xFF)),
      blue(int32_t(argb & 0xFF)), alpha(int32_t(argb >> 24))
{
    if (alpha == 0)
        alpha = 255;
}

void Color::CopyOpaque(const Color& source)
{
    red = source.red;
    green = source.green;
    blue = source.blue;
    alpha = 255;
}

// Channels must be within 0..255: a green of 256 would set the lowest red bit.
uint32_t Color::ToInt() const
{
    return (uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) |
           uint32_t(blue);
}

} // namespace Vorn
