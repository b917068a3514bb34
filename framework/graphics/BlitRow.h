#pragma once

#include "framework/core/Color.h"

#include <cstdint>

namespace Vorn
{

// The inner loops of the plain blits: one row of n source pixels onto n destination
// pixels. The fast forms give the same words as the plain ones.
class BlitRow
{
public:
    // A tint colour with its channels held to 0..255.
    struct Tint
    {
        uint32_t red;
        uint32_t green;
        uint32_t blue;
        uint32_t alpha;
        bool grey;

        explicit Tint(const Color& color);
    };

    // The widest vector instructions the fast forms may use. They start at what the
    // processor has; tests narrow them to check each form against the plain one.
    enum class Vectors
    {
        None,
        Avx2,
        Avx512,
    };
    static Vectors Available();
    static Vectors InUse();
    // Capped at what the processor has.
    static void Use(Vectors vectors);

    // Onto an opaque destination: alpha 255 copies, 0 skips, others take the opaque-run
    // mix. runs (the source's alpha run bytes for these pixels) may be null.
    static void OpaqueDest(uint32_t* dest, const uint32_t* source, const uint8_t* runs, int n);
    // Copies n pixels as they are (the two may overlap, as in a blit of an image onto itself).
    static void Copy(uint32_t* dest, const uint32_t* source, int n);
    // Over rule with the blit mix.
    static void Over(uint32_t* dest, const uint32_t* source, int n);
    static void OverPlain(uint32_t* dest, const uint32_t* source, int n);
    static void OpaqueRunMix(uint32_t* dest, const uint32_t* source, int n);
    static void OpaqueRunMixPlain(uint32_t* dest, const uint32_t* source, int n);
    // Over rule with the tinted source and the blit mix.
    static void TintedOver(uint32_t* dest, const uint32_t* source, int n, const Tint& tint);
    static void TintedOverPlain(uint32_t* dest, const uint32_t* source, int n, const Tint& tint);
    // Adds each channel, scaled by the source alpha when partialAlpha, through the
    // saturation table; the destination alpha stays.
    static void Additive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha);
    static void AdditivePlain(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha);
    static void TintedAdditive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                               const Tint& tint);
    static void TintedAdditivePlain(uint32_t* dest, const uint32_t* source, int n,
                                    bool partialAlpha, const Tint& tint);
};

} // namespace Vorn
