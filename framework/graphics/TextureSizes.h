#pragma once

#include <cstdint>

namespace Vorn
{

// The device's texture limits as the texture code uses them.
struct TextureLimits
{
    int32_t minWidth = 64;
    int32_t minHeight = 64;
    int32_t maxWidth = 64;
    int32_t maxHeight = 64;
    int32_t maxAspect = 1;
    uint32_t formats = 0; // TextureFormat bits

    // From what a device reports: maxima above 1024 are 1024, minima below 1 are 1, an
    // aspect of 0 is 65536; a maximum width of 0 keeps the defaults above.
    static TextureLimits FromDevice(int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                                    int32_t maxHeight, int32_t maxAspect, uint32_t formats);
};

// Texture piece sizes: powers of two within the limits, chosen so that little is wasted.
class TextureSizes
{
public:
    // Hints of an image (MemoryImage::textureHints).
    static constexpr uint32_t kPlainPowersOfTwo = 1;
    static constexpr uint32_t kPieces64 = 2;
    static constexpr uint32_t kPrefer4444 = 4;
    static constexpr uint32_t kNever565 = 8;

    // The piece size for a length below 1024: the power of two just above it when that
    // wastes at most 64, else the largest power of two that leaves a short (below 64) or
    // power-of-two last piece.
    static int32_t GoodSize(int32_t length);
    // The size of a texture for width x height (exact: the powers of two above them).
    static void Choose(int32_t& width, int32_t& height, bool exact, uint32_t hints,
                       const TextureLimits& limits);
};

} // namespace Vorn
