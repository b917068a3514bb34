#pragma once

#include <cstdint>

namespace Vorn
{

// The drawing colour as the span fillers receive it, alpha first. Not clamped.
struct RasterGlobalColor
{
    int32_t alpha = 255;
    int32_t red = 255;
    int32_t green = 255;
    int32_t blue = 255;
};

} // namespace Vorn
