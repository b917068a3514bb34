#pragma once

#include <cstdint>

namespace Vorn
{

// A position in some widget's coordinates.
struct WidgetPoint
{
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const WidgetPoint& other) const = default;
};

} // namespace Vorn
