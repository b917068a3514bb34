#pragma once

#include <cstdint>

namespace Vorn
{

// Margins inside a widget's rectangle.
struct Insets
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    Insets() = default;
    Insets(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }
};

} // namespace Vorn
