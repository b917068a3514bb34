#pragma once

#include <cstdint>

namespace Vorn
{

// The texture as the span fillers see it: 0xAARRGGBB texels row after row with no
// gap. A flat index at or above texelCount lies outside and reads as 0.
struct RasterTexture
{
    const uint32_t* texels = nullptr;
    uint32_t width = 0;
    uint32_t texelCount = 0;
};

} // namespace Vorn
