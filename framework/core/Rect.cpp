/*
 * Intersects integer rectangles and tests points against them, widening edge sums to 64 bits.
 */
#include "framework/core/Rect.h"

#include <algorithm>

namespace Vorn
{

Rect Rect::Intersection(const Rect& other) const
{
    // 64-bit edges so that extreme rectangles cannot overflow.
    const int64_t left = std::max<int64_t>(x, other.x);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, int64_t(other.x) + other.width);
    const int64_t top = std::max<int64_t>(y, other.y);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, int64_t(other.y) + other.height);
    // Strictly negative, so spans 0..10 and 10..20 that touch keep their position with width 0.
    if (right - left < 0 || bottom - top < 0)
        return Rect();
    return Rect(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
}

bool Rect::Contains(int32_t px, int32_t py) const
{
    // A rectangle of zero width or height contains no point.
    return px >= x && int64_t(px) < int64_t(x) + width && py >= y &&
           int64_t(py) < int64_t(y) + height;
}

} // namespace Vorn
