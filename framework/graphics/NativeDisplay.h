#pragma once

#include <cstdint>

namespace Vorn
{

// The screen's pixel format: channel masks and, for each, its width and lowest bit.
class NativeDisplay
{
public:
    int32_t rgbBitCount = 0;
    int32_t redMask = 0;
    int32_t greenMask = 0;
    int32_t blueMask = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t redShift = 0;
    int32_t greenShift = 0;
    int32_t blueShift = 0;

    virtual ~NativeDisplay() = default;

    // Stores the masks and derives bits and shifts from them.
    void SetMasks(int32_t bitCount, uint32_t red, uint32_t green, uint32_t blue);
};

} // namespace Vorn
