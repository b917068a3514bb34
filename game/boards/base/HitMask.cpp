/*
 * Tests a picture's alpha once and keeps the answers as bits, so a hit test reads a single word.
 * HitMask::Of finds or makes the shared mask, keyed by pixel stamps instead of image pointers, the
 * constructor fills the bits and IsHit reads them back.
 */
#include "game/boards/base/HitMask.h"

#include "framework/graphics/MemoryImage.h"
#include "game/services/WeakCache.h"

#include <algorithm>
#include <tuple>

namespace Vorn
{

namespace
{

// Stamps of the picture and the hit picture (0 for none), and the threshold.
using MaskKey = std::tuple<uint64_t, uint64_t, uint8_t>;

uint64_t StampOf(const Image* image)
{
    return image ? image->pixelStamp : 0;
}

} // namespace

std::shared_ptr<const HitMask> HitMask::Of(Image* picture, Image* hitPicture, uint8_t threshold)
{
    if (!picture)
        return nullptr;
    static WeakCache<MaskKey, HitMask> masks;
    return masks.Get(
        MaskKey{StampOf(picture), StampOf(hitPicture), threshold}, [&]
        { return std::shared_ptr<const HitMask>(new HitMask(*picture, hitPicture, threshold)); });
}

HitMask::HitMask(Image& picture, Image* hitPicture, uint8_t threshold)
    : pictureStamp(StampOf(&picture)), hitStamp(StampOf(hitPicture)),
      width(std::max(0, picture.Width())), height(std::max(0, picture.Height()))
{
    // An image that is not a MemoryImage has no pixels to read here, so hits stays empty and IsHit
    // answers false everywhere.
    auto* source = dynamic_cast<MemoryImage*>(hitPicture ? hitPicture : &picture);
    const uint32_t* pixels = source ? source->ArgbPixels() : nullptr;
    if (!pixels || width == 0 || height == 0)
        return;
    // Rounded up to whole words: a width of 64 takes 1, a width of 100 takes 2.
    rowWords = (static_cast<size_t>(width) + 63) / 64;
    hits.assign(rowWords * static_cast<size_t>(height), 0);
    const int sourceWidth = source->Width();
    const int rows = std::min(height, source->Height());
    const int columns = std::min(width, sourceWidth);
    // Made for every picture a board shows: a row at a time, 64 pixels to a word.
    for (int row = 0; row < rows; ++row)
    {
        const uint32_t* from = pixels + static_cast<size_t>(row) * static_cast<size_t>(sourceWidth);
        uint64_t* to = hits.data() + static_cast<size_t>(row) * rowWords;
        // The top byte is alpha. Column 70 goes to word 1, bit 6; with threshold 128 an alpha of
        // 128 sets it and 127 does not.
        for (int column = 0; column < columns; ++column)
            to[column / 64] |= uint64_t((from[column] >> 24) >= threshold) << (column % 64);
    }
}

bool HitMask::IsOf(const Image* picture, const Image* hitPicture) const
{
    return picture && StampOf(picture) == pictureStamp && StampOf(hitPicture) == hitStamp;
}

bool HitMask::IsHit(int x, int y) const
{
    // The range has to be checked first: an x past the width could land in the next row's words.
    if (hits.empty() || x < 0 || y < 0 || x >= width || y >= height)
        return false;
    const uint64_t word = hits[static_cast<size_t>(y) * rowWords + static_cast<size_t>(x) / 64];
    return (word >> (x % 64) & 1) != 0;
}

} // namespace Vorn
