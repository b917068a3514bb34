#pragma once

#include "framework/graphics/BlitRow.h"
#include "framework/graphics/SurfaceTarget.h"

#include <cstdint>

namespace Vorn
{

// The vector form of the rotated surface blit's untinted, blended row, for the layouts
// SurfaceLayout names: the same pixels as the plain row.
class RotatedRowVector
{
public:
    // Where the row samples: ARGB texels with width of them a row, and the 16.16
    // position of its first pixel (relative to texel 0) with the step from one to the next.
    // Every sample of the row's pixels, with its right and lower neighbours, lies inside
    // the texels; both sides of them are below 32768.
    struct Samples
    {
        const uint32_t* texels;
        int32_t width;
        int64_t u;
        int64_t v;
        int64_t du;
        int64_t dv;
    };

    // Draws whole groups of eight or sixteen of the n pixels at dest (the widest the
    // vectors allow first) and returns how many it drew: none for the layout Other or
    // without vectors.
    static int Run(SurfaceLayout layout, BlitRow::Vectors vectors, void* dest, int n,
                   const Samples& samples);
};

} // namespace Vorn
