/*
 * Turns the channel masks of a pixel format into a width and a lowest bit for each channel.
 */
#include "framework/graphics/NativeDisplay.h"

#include <bit>

namespace Vorn
{

namespace
{

void Analyse(uint32_t mask, int32_t& bits, int32_t& shift)
{
    // Without this case a zero mask would give shift 32 and -32 bits.
    if (mask == 0)
    {
        bits = 0;
        shift = 0;
        return;
    }
    shift = std::countr_zero(mask);
    // For mask 0xF800 the shift is 11 and the width 15 - 11 + 1 = 5.
    bits = (31 - std::countl_zero(mask)) - shift + 1;
}

} // namespace

void NativeDisplay::SetMasks(int32_t bitCount, uint32_t red, uint32_t green, uint32_t blue)
{
    rgbBitCount = bitCount;
    redMask = int32_t(red);
    greenMask = int32_t(green);
    blueMask = int32_t(blue);
    Analyse(red, redBits, redShift);
    Analyse(green, greenBits, greenShift);
    Analyse(blue, blueBits, blueShift);
}

} // namespace Vorn
