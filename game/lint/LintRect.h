#pragma once

#include "framework/core/Rect.h"

namespace Vorn
{

// How two boxes of the screen lie to each other, as the lint rules ask it.
class LintRect
{
public:
    // They share at least one pixel.
    static bool Overlap(const Rect& a, const Rect& b)
    {
        const Rect both = a.Intersection(b);
        return both.width > 0 && both.height > 0;
    }
    // Every pixel of the inner box lies in the outer one.
    static bool Inside(const Rect& inner, const Rect& outer)
    {
        return inner.Intersection(outer) == inner;
    }
};

} // namespace Vorn
