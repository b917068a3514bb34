#pragma once

#include <cstdint>

namespace Vorn
{

// One corner of a textured triangle: destination pixels, texture coordinates
// normalised to 0..1 and a packed 0xAARRGGBB colour (0 = no vertex colour).
struct TexturedVertex
{
    float x;
    float y;
    float u;
    float v;
    uint32_t color = 0;
};

} // namespace Vorn
