#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn
{

class Image;

// Where a picture is hit: a bit per pixel of the picture, 1 where the hit picture (a
// "_trace" picture, or the picture itself) has an alpha byte of the threshold or more. One
// mask is made per picture, hit picture and threshold, and shared by every holder while any
// holds it, as the picture is; it belongs to the pictures' pixels as they were when it was
// made, so it is never handed out for other pictures or after their pixels changed.
class HitMask
{
public:
    // The shared mask; a hit picture of another size counts only where the two overlap.
    // Null without a picture.
    static std::shared_ptr<const HitMask> Of(Image* picture, Image* hitPicture, uint8_t threshold);

    // Whether the mask was made from these pictures as their pixels are now.
    bool IsOf(const Image* picture, const Image* hitPicture) const;
    // False outside the picture.
    bool IsHit(int x, int y) const;

private:
    HitMask(Image& picture, Image* hitPicture, uint8_t threshold);

    uint64_t pictureStamp;
    uint64_t hitStamp;
    int width;
    int height;
    size_t rowWords = 0;
    // A row of bits per picture row, each started on a word; empty when the hit picture has no
    // pixels to read: nothing is hit.
    std::vector<uint64_t> hits;
};

} // namespace Vorn
