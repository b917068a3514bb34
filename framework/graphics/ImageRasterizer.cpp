/*
 * Passes triangles to the strip rasterizer with a memory image as an optional texture. Separate
 * triangles are moved into place and sent through the strip function one by one, so texture setup
 * happens in one place and is repeated for each triangle.
 */
#include "framework/graphics/ImageRasterizer.h"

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
    // Must come before the two flags are copied, so that they match the image's current pixels.
    texture->RecomputeAlphaFlags();
    RasterStripTexture source;
    source.hasAlpha = texture->hasAlpha;
    source.hasTransparency = texture->hasTransparency;
    // Fewer than three vertices form no triangle, so the pixels are not requested.
    if (count >= 3)
    {
        // A negative size becomes 0 here, as the plain cast would turn it into a huge unsigned
        // number.
        const uint32_t width = texture->width > 0 ? static_cast<uint32_t>(texture->width) : 0;
        const uint32_t height = texture->height > 0 ? static_cast<uint32_t>(texture->height) : 0;
        source.texels = {texture->ArgbPixels(), width, width * height};
        source.height = height;
    }
    TriangleStripRasterizer::Draw(clip, color, vertices, count, &source, target, filter,
                                  vertexColour);
}

void RasterizeTriangles(const Rect& clip, const Color& color, const TexturedVertex* triangles,
                        int count, float tx, float ty, MemoryImage* texture, void* bits, int pitch,
                        RasterPixelFormat format, bool filter)
{
    for (int t = 0; t < count; ++t)
    {
        TexturedVertex corners[3];
        bool vertexColours = false;
        for (int k = 0; k < 3; ++k)
        {
            // The corners are copied so that the shift leaves the caller's vertices unchanged.
            corners[k] = triangles[3 * t + k];
            corners[k].x += tx;
            corners[k].y += ty;
            vertexColours |= corners[k].color != 0;
        }
        RasterizeTriangleStrip(clip, color, corners, 3, texture, bits, pitch, format, filter,
                               vertexColours);
    }
}

} // namespace Vorn
