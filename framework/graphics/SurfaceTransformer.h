#pragma once

#include "framework/app/Color.h"
#include "framework/app/Rect.h"
#include "framework/graphics/Span.h"
#include "framework/graphics/SurfaceTarget.h"

#include <cstdint>

namespace Vorn
{

class MemoryImage;
class NativeDisplay;

// A rectangle of doubles.
struct DoubleRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Rotated, stretched and coverage drawing on a locked 16- or 32-bit surface.
class SurfaceTransformer
{
public:
    // The clipped box of a source rectangle turned by angle about (x + cx, y + cy); false
    // when nothing is visible.
    static bool RotatedBounds(const Rect& source, float x, float y, const Rect& clip, double angle,
                              float cx, float cy, DoubleRect& box);
    // The clipped destination rectangle and its source rectangle; the mirrored form takes
    // the part cut off at the right of the destination from the left of the source.
    static bool StretchClip(const Rect& dest, const Rect& source, const Rect& clip, bool mirrored,
                            Rect& clippedDest, DoubleRect& clippedSource);

    // Bilinear, alpha-weighted inverse mapping in 16.16 fixed point.
    static void Rotated(const SurfaceTarget& target, MemoryImage& source, const Rect& sourceRect,
                        float x, float y, const DoubleRect& box, double angle, float cx, float cy,
                        const Color& tint, bool additive);
    // Nearest sampling from the display-format pixels; mirrored writes right to left.
    static void StretchNearest(const SurfaceTarget& target, MemoryImage& source,
                               const NativeDisplay& display, const Rect& dest,
                               const DoubleRect& sourceRect, const Color& tint, bool additive,
                               bool mirrored);
    static void Coverage(const SurfaceTarget& target, const Span* spans, int count,
                         const Color& color, const uint8_t* coverage, int coverageX, int coverageY,
                         int coveragePitch);
};

} // namespace Vorn
