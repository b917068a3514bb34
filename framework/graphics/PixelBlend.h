#pragma once

#include <cstdint>

namespace Vorn
{

// Integer blend arithmetic on 0xAARRGGBB words, shared by every software loop.
struct PixelBlend
{
    // Source colour channels already scaled by a tint: value x 256 (exact quotients).
    struct Scaled
    {
        uint32_t red;
        uint32_t green;
        uint32_t blue;
    };

    static uint32_t Alpha(uint32_t p) { return p >> 24; }
    static uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }
    static uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
    static uint32_t Blue(uint32_t p) { return p & 0xFF; }
    static uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    {
        return (a << 24) | (r << 16) | (g << 8) | b;
    }

    // Alpha of a source of alpha a (>= 1) put over a destination of alpha da.
    static uint32_t OverAlpha(uint32_t da, uint32_t a) { return da + (255 - da) * a / 255; }
    // Weight of the source in that blend.
    static uint32_t OverWeight(uint32_t a, uint32_t outA) { return 255 * a / outA; }

    // Every channel (d (256 - w) + s w) / 256; the alpha byte of the result is 0.
    static uint32_t ExactMix(uint32_t d, uint32_t s, uint32_t w)
    {
        const uint32_t k = 256 - w;
        return (((Red(d) * k + Red(s) * w) >> 8) << 16) |
               (((Green(d) * k + Green(s) * w) >> 8) << 8) | ((Blue(d) * k + Blue(s) * w) >> 8);
    }

    // Red and blue mixed in one word, green in another; alpha byte 0.
    static uint32_t BlitMix(uint32_t d, uint32_t s, uint32_t w)
    {
        const uint32_t k = 256 - w;
        const uint32_t rb = ((((d & 0xFF00FF) * k) >> 8) + (((s & 0xFF00FF) * w) >> 8)) & 0xFF00FF;
        const uint32_t g = ((((d & 0xFF00) * k) >> 8) + (((s & 0xFF00) * w) >> 8)) & 0xFF00;
        return rb | g;
    }

    // Blit mix of a tinted source (channels x 256); grey tints truncate red and blue.
    static uint32_t TintedBlitMix(uint32_t d, const Scaled& s, uint32_t w, bool grey)
    {
        const uint32_t k = 256 - w;
        uint32_t r;
        uint32_t b;
        if (grey)
        {
            r = (Red(d) * k + (s.red >> 8) * w) >> 8;
            b = ((Blue(d) * k) >> 8) + (((s.blue >> 8) * w) >> 8);
        }
        else
        {
            r = (Red(d) * k * 256 + s.red * w) >> 16;
            b = ((Blue(d) * k) >> 8) + ((s.blue * w) >> 16);
        }
        const uint32_t g = (Green(d) * k * 256 + s.green * w) >> 16;
        return (r << 16) | (g << 8) | b;
    }

    // Over rule with the blit mix; a source alpha of 0 leaves the destination.
    static uint32_t OverBlit(uint32_t d, uint32_t s, uint32_t a)
    {
        if (a == 0)
            return d;
        const uint32_t outA = OverAlpha(Alpha(d), a);
        return (outA << 24) | BlitMix(d, s, OverWeight(a, outA));
    }

    // Over rule with the exact mix.
    static uint32_t OverExact(uint32_t d, uint32_t s, uint32_t a)
    {
        if (a == 0)
            return d;
        const uint32_t outA = OverAlpha(Alpha(d), a);
        return (outA << 24) | ExactMix(d, s, OverWeight(a, outA));
    }

    // Onto a destination known to be opaque: the source alpha is the weight.
    static uint32_t OpaqueRunMix(uint32_t d, uint32_t s)
    {
        return 0xFF000000 | BlitMix(d, s, Alpha(s));
    }
};

} // namespace Vorn
