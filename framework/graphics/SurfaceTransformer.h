#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/graphics/FRect.h"
#include "framework/graphics/Span.h"
#include "framework/graphics/SurfaceTarget.h"

#include <cstdint>

namespace Vorn
{

class MemoryImage;
class NativeDisplay;

// Rotated, stretched and coverage drawing on a locked 16- or 32-bit surface.
class SurfaceTransformer
{
public:
    // Bilinear, alpha-weighted inverse mapping in 16.16 fixed point.
    static void Rotated(const SurfaceTarget& target, MemoryImage& source, const Rect& sourceRect,
                        float x, float y, const FRect& box, double angle, float cx, float cy,
                        const Color& tint, bool additive);
    // Nearest sampling from the display-format pixels; mirrored writes right to left.
    static void StretchNearest(const SurfaceTarget& target, MemoryImage& source,
                               const NativeDisplay& display, const Rect& dest,
                               const FRect& sourceRect, const Color& tint, bool additive,
                               bool mirrored);
    static void Coverage(const SurfaceTarget& target, const Span* spans, int count,
                         const Color& color, const uint8_t* coverage, int coverageX, int coverageY,
                         int coveragePitch);
};

} // namespace Vorn
