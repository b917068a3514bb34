/*
 * Holds a grid of ARGB words, fills it with a test pattern, and compares the frame read back from
 * the device with the colours expected there. D3DTester fills a tile, draws it, hands the
 * read-back to CopyFrom and then asks CheckCorner or CheckStripes for the number of mismatches.
 * Pixel (x, y) lies at y * width + x, so the loops stay inside the vector as long as it holds
 * width * height words.
 */
#include "framework/graphics/D3DTestImage.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace Vorn
{

namespace
{

constexpr int32_t kCorner = 10;
// A 64-pixel tile drawn at (-2, -2) leaves 62 columns and rows on the target.
constexpr int32_t kStripeArea = 62;

int32_t HighestBitIndex(uint32_t mask)
{
    return mask == 0 ? 0 : 31 - std::countl_zero(mask);
}

uint32_t PlaceChannel(uint32_t pixel, uint32_t mask, int32_t top)
{
    const uint32_t value = pixel & mask;
    // Red in a 5-6-5 value has the mask 0xF800, highest bit 15: with top 23 the shift is 8 and
    // 0xF800 becomes 0xF80000. A mask above its goal gives a negative shift, hence the shift to
    // the right.
    const int32_t shift = top - HighestBitIndex(mask);
    return shift >= 0 ? value << shift : value >> -shift;
}

int32_t TestImageChannel(uint32_t colour, int shift)
{
    return int32_t((colour >> shift) & 0xFF);
}

} // namespace

D3DTestImage D3DTestImage::Tile()
{
    D3DTestImage image;
    image.Create(kTile, kTile);
    return image;
}

void D3DTestImage::Create(int32_t newHeight, int32_t newWidth)
{
    Free();
    if (newHeight <= 0 || newWidth <= 0)
        return;
    width = newWidth;
    height = newHeight;
    pixels.assign(size_t(width) * size_t(height), 0);
}

void D3DTestImage::Free()
{
    pixels.clear();
    width = 0;
    height = 0;
}

void D3DTestImage::Fill(uint32_t colour)
{
    std::fill(pixels.begin(), pixels.end(), colour);
}

void D3DTestImage::FillStripes()
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
}

void D3DTestImage::CopyFrom(const Platform::PixelReadBack& target)
{
    const int32_t bytes = target.bitCount / 8;
    const int32_t w = std::min(width, target.width);
    const int32_t h = std::min(height, target.height);
    // A read-back whose rows or buffer are too short for the loop below is ignored, and the image
    // keeps its old pixels.
    if (bytes <= 0 || bytes > 4 || target.pitch < w * bytes ||
        target.bytes.size() < size_t(std::max(h, 0)) * size_t(std::max(target.pitch, 0)))
        return;
    for (int32_t y = 0; y < h; ++y)
    {
        const uint8_t* row = target.bytes.data() + ptrdiff_t(y) * target.pitch;
        for (int32_t x = 0; x < w; ++x)
        {
            // Cleared first, because a 16-bit pixel fills just two of the four bytes.
            uint32_t value = 0;
            std::memcpy(&value, row + ptrdiff_t(x) * bytes, size_t(bytes));
            pixels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | (PlaceChannel(value, target.redMask, 23) & 0xFF0000) |
                (PlaceChannel(value, target.greenMask, 15) & 0xFF00) |
                (PlaceChannel(value, target.blueMask, 7) & 0xFF);
        }
    }
}

int32_t D3DTestImage::ColorDistanceSquared(uint32_t a, uint32_t b)
{
    int32_t sum = 0;
    for (const int shift : {16, 8, 0})
    {
        // A difference of 16 in each channel gives 3 * 256 = 768, which still passes. Alpha is not
        // compared.
        const int32_t d = TestImageChannel(a, shift) - TestImageChannel(b, shift);
        sum += d * d;
    }
    return sum;
}

int32_t D3DTestImage::CheckCorner(uint32_t expected, bool& uniform) const
{
    int32_t mismatches = 0;
    uniform = true;
    const int32_t h = std::min(kCorner, height);
    const int32_t w = std::min(kCorner, width);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
        {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            mismatches += ColorDistanceSquared(p, expected) > kTolerance;
            uniform = uniform && p == pixels[0];
        }
    return mismatches;
}

int32_t D3DTestImage::CheckStripes() const
{
    int32_t mismatches = 0;
    const int32_t h = std::min(kStripeArea, height);
    const int32_t w = std::min(kStripeArea, width);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            mismatches += ColorDistanceSquared(pixels[size_t(y) * size_t(width) + size_t(x)],
                                               x % 2 ? 0xFFFFFFu : 0u) > kTolerance;
    return mismatches;
}

} // namespace Vorn
