/*
 * Moves a decoded picture's pixel array into a memory image and resets what was derived from the
 * old pixels.
 */
#include "framework/graphics/AdoptPicture.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/resources/Image.h"

namespace Vorn
{

void AdoptPicture(MemoryImage& image, ImageLib::Image& picture, bool recomputeAlpha)
{
    image.colorIndices.reset();
    image.colorTable.reset();
    image.bits.reset(picture.GetBits());
    picture.mBits = nullptr;
    image.width = image.bits ? picture.mWidth : 0;
    image.height = image.bits ? picture.mHeight : 0;
    // Writes one word past the last pixel, so the array needs PixelCount() + 1 words.
    if (image.bits)
        image.bits[image.PixelCount()] = MemoryImage::kGuardWord;
    image.MarkPixelsChanged();
    if (recomputeAlpha)
        image.RecomputeAlphaFlags();
}

} // namespace Vorn
