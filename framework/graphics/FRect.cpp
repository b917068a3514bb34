/*
 * Computes the overlap of two rectangles of doubles.
 */
#include "framework/graphics/FRect.h"

#include <algorithm>

namespace Vorn
{

FRect FRect::Intersection(const FRect& a, const FRect& b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double w = std::min(a.x + a.width, b.x + b.width) - left;
    const double h = std::min(a.y + a.height, b.y + b.height) - top;
    // Touching edges give 0 and pass: spans 0..10 and 10..20 return x 10.
    if (w < 0 || h < 0)
        return FRect();
    return FRect(left, top, w, h);
}

} // namespace Vorn
