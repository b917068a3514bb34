#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/graphics/BlendMode.h"
#include "framework/graphics/FRect.h"

namespace Vorn
{

class MemoryImage;

// Bilinear, alpha-weighted drawing of a rotated source rectangle in 16.16 fixed point.
class RotatedBlit
{
public:
    // The clipped destination area covered by the source rectangle turned by angle about
    // its point (cx, cy), which lands on (x + cx, y + cy); false when nothing is visible.
    static bool Bounds(const Rect& source, float x, float y, const Rect& clip, double angle,
                       float cx, float cy, FRect& area);

    // Draws and reports whether anything was visible (the destination is then marked
    // changed by the caller). Mode Normal blends, any other mode adds.
    static bool Draw(MemoryImage& dest, MemoryImage& source, float x, float y,
                     const Rect& sourceRect, const Rect& clip, const Color& color, BlendMode mode,
                     double angle, float cx, float cy);
};

} // namespace Vorn
