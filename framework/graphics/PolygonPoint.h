#pragma once

#include <cstdint>

namespace Vorn
{

// One corner of a polygon handed to the accelerated polygon fill.
struct PolygonPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace Vorn
