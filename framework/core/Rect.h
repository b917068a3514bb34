#pragma once

#include <cstdint>

namespace Vorn
{

// Integer rectangle; the right and bottom edges lie outside it.
struct Rect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    Rect() = default;
    Rect(int32_t x, int32_t y, int32_t width, int32_t height)
        : x(x), y(y), width(width), height(height)
    {
    }

    // Overlap of the two; rectangles that only touch give an empty rectangle on
    // the shared edge, disjoint ones the all-zero rectangle.
    Rect Intersection(const Rect& other) const;
    bool Contains(int32_t px, int32_t py) const;

    bool operator==(const Rect& other) const = default;
};

} // namespace Vorn
