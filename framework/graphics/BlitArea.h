#pragma once

#include "framework/core/Rect.h"

#include <cstdint>

namespace Vorn
{

// Where a one-to-one blit reads and writes once both images' bounds are applied.
struct BlitArea
{
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Keeps the part of the source rectangle, placed at (x, y), that lies inside both
    // images; a mirrored blit writes source column sourceX + width - 1 first. False
    // when nothing is left.
    static bool Clip(const Rect& source, int32_t x, int32_t y, int32_t sourceWidth,
                     int32_t sourceHeight, int32_t destWidth, int32_t destHeight, bool mirrored,
                     BlitArea& area);
};

} // namespace Vorn
