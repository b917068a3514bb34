#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/rasterizer/RasterPixelFormat.h"
#include "framework/rasterizer/RasterTexture.h"
#include "framework/rasterizer/TexturedVertex.h"

#include <cstdint>

namespace Vorn
{

// A texture with what the flags are worked out from.
struct RasterStripTexture
{
    RasterTexture texels;
    uint32_t height = 0;
    bool hasAlpha = false;
    bool hasTransparency = false;
};

// The destination: first pixel, pitch in bytes and pixel format.
struct RasterTarget
{
    void* bits = nullptr;
    int pitch = 0;
    RasterPixelFormat format = RasterPixelFormat::Argb8888;
};

// Draws count - 2 triangles of a strip (alternate ones with their winding turned
// back), each clipped to clip, converted to 16.16 and drawn as a fan. A triangle
// with a coordinate that is not finite is dropped.
class TriangleStripRasterizer
{
public:
    static void Draw(const Rect& clip, const Color& colour, const TexturedVertex* vertices,
                     int count, const RasterStripTexture* texture, const RasterTarget& target,
                     bool filter, bool vertexColour);
};

} // namespace Vorn
