#pragma once

#include "framework/graphics/BlitRow.h"
#include "framework/graphics/SurfaceRow.h"
#include "framework/graphics/SurfaceTarget.h"

#include <cstdint>

namespace Vorn
{

// The vector forms of the surface row loops, for the layouts SurfaceLayout names.
class SurfaceRowVector
{
public:
    // Goes through whole groups of eight or sixteen pixels of each of the block's rows
    // (the widest the vectors allow first) and returns how many columns it did: none for
    // the layout Other or without vectors.
    static int Run(SurfaceRow::Op op, SurfaceLayout layout, BlitRow::Vectors vectors,
                   const SurfaceRow::Block& block, const SurfaceRow::Tint& tint);
};

} // namespace Vorn
