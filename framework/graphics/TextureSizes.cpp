/*
 * Turns a wanted image extent into texture piece sizes a device accepts. FromDevice normalises the
 * reported limits; Choose then sizes each side by itself, raises it to the minimum and lastly
 * doubles the shorter side until the aspect limit holds. GoodSize answers lengths from 0 to 1023
 * from a table built on first use and sends others to the next power of two.
 */
#include "framework/graphics/TextureSizes.h"

#include <algorithm>
#include <array>

namespace Vorn
{

namespace
{

constexpr int32_t kTableSize = 1024;
constexpr int32_t kLargestPiece = 1024;
constexpr int32_t kShortPiece = 64;

int32_t PowerOfTwoAtLeast(int32_t length)
{
    int32_t p = 1;
    // The cap at 2^30 keeps the shift from overflowing. Lengths of 1 or less give 1.
    while (p < length && p < (1 << 30))
        p <<= 1;
    return p;
}

bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Halves the piece until the remainder is short or itself a power of two. 200 gives 256 (56
// wasted); 300 gives 256 with 44 left; 600 leaves 88 at 512, 256 and 128, and so ends at 64 with
// 24 left. The loop stops at 64 at the latest, because a remainder by 64 is below 64.
int32_t ComputeGoodSize(int32_t length)
{
    const int32_t p = PowerOfTwoAtLeast(length);
    if (p - length <= kShortPiece)
        return p;
    int32_t c = p / 2;
    int32_t r = length % c;
    while (r >= kShortPiece && !IsPowerOfTwo(r))
    {
        c /= 2;
        r = length % c;
    }
    return c;
}

const std::array<int32_t, kTableSize>& GoodSizes()
{
    static const std::array<int32_t, kTableSize> table = []
    {
        std::array<int32_t, kTableSize> sizes{};
        for (int32_t i = 0; i < kTableSize; ++i)
            sizes[size_t(i)] = ComputeGoodSize(i);
        return sizes;
    }();
    return table;
}

int32_t ChooseLength(int32_t length, int32_t maximum, bool powerOfTwo)
{
    length = std::max(length, 0);
    if (length >= maximum)
        return maximum;
    return powerOfTwo ? PowerOfTwoAtLeast(length) : TextureSizes::GoodSize(length);
}

} // namespace

TextureLimits TextureLimits::FromDevice(int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                                        int32_t maxHeight, int32_t maxAspect, uint32_t formats)
{
    TextureLimits limits;
    limits.formats = formats;
    if (maxWidth == 0)
        return limits;
    limits.minWidth = std::max(minWidth, 1);
    limits.minHeight = std::max(minHeight, 1);
    limits.maxWidth = std::clamp(maxWidth, 1, kLargestPiece);
    limits.maxHeight = std::clamp(maxHeight, 1, kLargestPiece);
    limits.maxAspect = maxAspect == 0 ? 65536 : std::max(maxAspect, 1);
    return limits;
}

int32_t TextureSizes::GoodSize(int32_t length)
{
    if (length < 0 || length >= kTableSize)
        return PowerOfTwoAtLeast(length);
    return GoodSizes()[size_t(length)];
}

void TextureSizes::Choose(int32_t& width, int32_t& height, bool exact, uint32_t hints,
                          const TextureLimits& limits)
{
    // This hint comes before the limits: neither the minimum, the maximum nor the aspect is
    // applied.
    if (hints & kPieces64)
    {
        width = height = 64;
        return;
    }
    const bool powerOfTwo = exact || (hints & kPlainPowersOfTwo);
    width = ChooseLength(width, limits.maxWidth, powerOfTwo);
    height = ChooseLength(height, limits.maxHeight, powerOfTwo);
    width = std::max(width, limits.minWidth);
    height = std::max(height, limits.minHeight);
    // Held in 64 bits because an aspect of 65536 times a large side would overflow 32. With an
    // aspect of 8, 1024 x 64 becomes 1024 x 128.
    const int64_t aspect = limits.maxAspect;
    while (height < width && width > aspect * height)
        height *= 2;
    while (width < height && height > aspect * width)
        width *= 2;
}

} // namespace Vorn
