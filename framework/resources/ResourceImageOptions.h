#pragma once

#include "framework/resources/ImageAnimation.h"

#include <cstdint>

namespace Vorn
{

// How an image description wants its picture kept, cut and animated.
struct ResourceImageOptions
{
    // Bits of an image's texture hints.
    static constexpr uint32_t kMinimiseSubdivisions = 1;
    static constexpr uint32_t kUseA4R4G4B4 = 4;
    static constexpr uint32_t kUseA8R8G8B8 = 8;

    bool purgeBits = false;
    bool ddSurface = false;
    bool palletize = false;
    bool a4r4g4b4 = false;
    bool a8r8g8b8 = false;
    bool minSubdivide = false;
    int32_t rows = 1;
    int32_t columns = 1;
    // Kind None: not animated.
    ImageAnimation animation;

    uint32_t TextureHints() const
    {
        return (minSubdivide ? kMinimiseSubdivisions : 0) | (a4r4g4b4 ? kUseA4R4G4B4 : 0) |
               (a8r8g8b8 ? kUseA8R8G8B8 : 0);
    }
};

} // namespace Vorn
