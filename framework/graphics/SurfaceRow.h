#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/SurfaceTarget.h"

#include <cstdint>

namespace Vorn
{

// The inner loops of the surface blits: n source pixels onto n pixels of one row of a
// locked 16- or 32-bit surface. Sources are display-format pixels (premultiplied, alpha
// in the top byte), except for Often, which reads ARGB words. The vector forms (for the
// layouts SurfaceLayout names, with the widths BlitRow has in use) give the same
// pixels as the plain ones.
class SurfaceRow
{
public:
    enum class Op
    {
        Over,           // alpha 0 leaves the pixel, the others go over
        TintedOver,     // the same with the tint's colour and alpha
        Copy,           // every pixel copied
        KeyedCopy,      // pixels of alpha 0 left out
        Often,          // ARGB pixels blended straight, alpha 0 included
        Additive,       // black pixels left out, the others added with saturation
        TintedAdditive, // the same with the colour scaled by the tint
        // The nearest stretch's own arithmetic for the same rules.
        StretchOver,
        StretchTintedOver,
        StretchAdditive,
        StretchTintedAdditive,
    };

    // A tint's alpha, and its colour channels (red, green, blue) scaled by that alpha.
    struct Tint
    {
        uint32_t ta;
        uint32_t tc[3];
        bool grey;

        explicit Tint(const Color& tint);
    };

    // Rows of width pixels: the first surface pixel of the first row and the bytes from
    // one row to the next, the first source pixel and the pixels from one row to the next.
    struct Block
    {
        void* dest;
        int destPitch;
        const uint32_t* source;
        int sourcePitch;
        int width;
        int height;
    };

    static void Run(Op op, const SurfaceTarget& target, const Block& block, const Tint& tint);
    static void RunPlain(Op op, const SurfaceTarget& target, const Block& block, const Tint& tint);
    // One row; dest is the first of the n surface pixels.
    static void Run(Op op, const SurfaceTarget& target, void* dest, const uint32_t* source, int n,
                    const Tint& tint);
    static void RunPlain(Op op, const SurfaceTarget& target, void* dest, const uint32_t* source,
                         int n, const Tint& tint);
};

} // namespace Vorn
