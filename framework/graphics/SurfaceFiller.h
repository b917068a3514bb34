#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/graphics/SurfaceTarget.h"

namespace Vorn
{

// Rectangle fills and plain and smooth lines on a locked 16- or 32-bit surface. Pixels
// outside the surface are never written.
class SurfaceFiller
{
public:
    static void FillNormal(const SurfaceTarget& target, const Rect& rect, const Color& color);
    // The pixel value of the colour taken as opaque on the target.
    static uint32_t OpaqueValue(const SurfaceTarget& target, const Color& color);
    static void FillAdditive(const SurfaceTarget& target, const Rect& rect, const Color& color);
    static void Line(const SurfaceTarget& target, double x1, double y1, double x2, double y2,
                     const Color& color, bool additive);
    static void SmoothLine(const SurfaceTarget& target, double x1, double y1, double x2, double y2,
                           const Color& color);
};

} // namespace Vorn
