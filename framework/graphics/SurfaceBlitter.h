#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/BlitArea.h"
#include "framework/graphics/SurfaceTarget.h"

namespace Vorn
{

class MemoryImage;
class NativeDisplay;

// One-to-one blits onto a locked 16- or 32-bit surface. The area is already clipped to
// both images; a mirrored blit writes the area's last source column first.
class SurfaceBlitter
{
public:
    // Premultiplied display pixels put over; tints grey or coloured.
    static void AlphaPath(const SurfaceTarget& target, MemoryImage& source,
                          const NativeDisplay& display, const BlitArea& area, const Color& tint,
                          bool mirrored);
    // Display pixels copied, leaving out transparent ones when the source has any.
    static void SoftwareCopy(const SurfaceTarget& target, MemoryImage& source,
                             const NativeDisplay& display, const BlitArea& area);
    // Blends straight from the ARGB (or palette) pixels, without caches.
    static void ChangesOften(const SurfaceTarget& target, MemoryImage& source,
                             const BlitArea& area);
    // Adds the source's colours through the saturation tables; black pixels are skipped.
    static void Additive(const SurfaceTarget& target, MemoryImage& source,
                         const NativeDisplay& display, const BlitArea& area, const Color& tint,
                         bool mirrored);
};

} // namespace Vorn
