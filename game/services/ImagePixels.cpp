/*
 * Reads and fills a picture's pixels in place through its 32-bit array, stored row after row with
 * alpha in the top byte; an image that yields no array is left alone.
 */
#include "game/services/ImagePixels.h"

#include "framework/graphics/MemoryImage.h"

#include <algorithm>

namespace Vorn
{

bool IsPixelOpaque(MemoryImage& image, int x, int y, uint32_t& pixel)
{
    if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
        return false;
    const uint32_t* pixels = image.ArgbPixels();
    if (!pixels)
        return false;
    pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(image.Width()) +
                   static_cast<size_t>(x)];
    return (pixel >> 24) != 0;
}

void FillImageColor(MemoryImage& image, int alpha, int red, int green, int blue)
{
    uint32_t* pixels = image.ArgbPixels();
    if (!pixels)
        return;
    // Each part keeps its low 8 bits only, so 256 wraps to 0 instead of spilling into the part
    // above it.
    const uint32_t color =
        (static_cast<uint32_t>(alpha & 0xFF) << 24) | (static_cast<uint32_t>(red & 0xFF) << 16) |
        (static_cast<uint32_t>(green & 0xFF) << 8) | static_cast<uint32_t>(blue & 0xFF);
    std::fill(pixels, pixels + image.PixelCount(), color);
    image.MarkPixelsChanged();
}

} // namespace Vorn
