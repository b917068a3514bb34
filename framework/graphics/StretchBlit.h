#pragma once

#include "framework/core/Rect.h"
#include "framework/graphics/FRect.h"

namespace Vorn
{

class MemoryImage;

// Scaled drawing of a source rectangle into a destination rectangle.
class StretchBlit
{
public:
    // Cuts the destination rectangle to the clip and gives the matching source area; a
    // mirrored blit takes what is cut at the right of the destination from the left of
    // the source. False when nothing is left.
    static bool Clip(const Rect& dest, const Rect& source, const Rect& clip, bool mirrored,
                     Rect& destOut, FRect& sourceOut);

    // Nearest source pixel, over rule and blit mix; mirrored fills from the right.
    static void Nearest(MemoryImage& dest, MemoryImage& source, const Rect& area, const FRect& from,
                        bool mirrored);

    // Two-pass box or linear resampling; false when the source window is empty.
    static bool Filtered(MemoryImage& dest, MemoryImage& source, const Rect& area,
                         const FRect& from);
};

} // namespace Vorn
