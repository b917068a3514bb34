/*
 * Adapts an image and a raw pixel buffer to the strip rasterizer: the destination is bundled into
 * one value, the texture is reduced to its texels and alpha flags, and both go to
 * TriangleStripRasterizer::Draw.
 */
#include "framework/rasterizer/Rasterizer.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/TriangleStripRasterizer.h"

namespace Vorn
{

void RasterizeTriangleStrip(const Rect& clip, const Color& color, const TexturedVertex* vertices,
                            int count, MemoryImage* texture, void* bits, int pitch,
                            RasterPixelFormat format, bool filter, bool vertexColour)
{
    const RasterTarget target{bits, pitch, format};
    if (texture == nullptr)
    {
        TriangleStripRasterizer::Draw(clip, color, vertices, count, nullptr, target, filter,
                                      vertexColour);
        return;
    }
    // Has to come before the two flags are copied, since Draw is given only the copies.
    texture->RecomputeAlphaFlags();
    RasterStripTexture source;
    source.hasAlpha = texture->hasAlpha;
    source.hasTransparency = texture->hasTransparency;
    if (count >= 3)
    {
        // A negative extent counts as 0, which makes texelCount 0, so every flat index lies
        // outside the texture.
        const uint32_t width = texture->width > 0 ? static_cast<uint32_t>(texture->width) : 0;
        const uint32_t height = texture->height > 0 ? static_cast<uint32_t>(texture->height) : 0;
        source.texels = {texture->ArgbPixels(), width, width * height};
        source.height = height;
    }
    TriangleStripRasterizer::Draw(clip, color, vertices, count, &source, target, filter,
                                  vertexColour);
}

} // namespace Vorn
