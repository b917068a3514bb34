#pragma once

#include "framework/core/Rect.h"

namespace Vorn
{

// Rectangle of doubles.
struct FRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    FRect() = default;
    FRect(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height)
    {
    }
    explicit FRect(const Rect& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}

    // Overlap of the two; all zero when an extent comes out negative (0 stays).
    static FRect Intersection(const FRect& a, const FRect& b);

    bool operator==(const FRect& other) const = default;
};

} // namespace Vorn
