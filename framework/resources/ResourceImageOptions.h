#pragma once

#include "framework/resources/ImageAnimation.h"

#include <cstdint>

namespace Vorn
{

// How an image description wants its picture kept, cut and animated.
struct ResourceImageOptions
{
    bool purgeBits = false;
    bool ddSurface = false;
    bool palletize = false;
    bool a4r4g4b4 = false;
    bool a8r8g8b8 = false;
    bool minSubdivide = false;
    int32_t rows = 1;
    int32_t columns = 1;
    // Kind None: not animated.
    ImageAnimation animation;
};

} // namespace Vorn
