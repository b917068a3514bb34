#pragma once

#include "platform/device3d/Device3D.h"

#include <cstdint>
#include <vector>

namespace Vorn
{

// The pictures of the 3-D test: the 64 x 64 images it draws and the 100 x 100 read-back
// of the target, as ARGB words row by row.
class D3DTestImage
{
public:
    static constexpr int32_t kTile = 64;
    // Squared RGB distance beyond which a read-back pixel is a mismatch.
    static constexpr int32_t kTolerance = 768;

    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;

    D3DTestImage() = default;
    virtual ~D3DTestImage() = default;

    // A 64 x 64 image.
    static D3DTestImage Tile();

    // Frees the pixels; allocates width x height words when both are above 0.
    void Create(int32_t newHeight, int32_t newWidth);
    void Free();
    void Fill(uint32_t colour);
    // Even columns opaque black, odd columns white.
    void FillStripes();
    // The target's pixels: each channel through its mask, moved so that the mask's highest
    // bit lands on bit 23, 15 or 7 (low bits are not replicated); alpha 255. Sizes that
    // differ leave the rest as it was.
    void CopyFrom(const Platform::PixelReadBack& target);

    // Over the 10 x 10 pixels at the top left: how many lie farther than the tolerance
    // from the colour, and whether all equal the first.
    int32_t CheckCorner(uint32_t expected, bool& uniform) const;
    // Over the 62 x 62 pixels at the top left: how many are not black on even and white
    // on odd columns within the tolerance.
    int32_t CheckStripes() const;

    static int32_t ColorDistanceSquared(uint32_t a, uint32_t b);
};

} // namespace Vorn
