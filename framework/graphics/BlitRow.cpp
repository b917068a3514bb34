#include "framework/graphics/BlitRow.h"

#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SaturationTable.h"

#include <algorithm>
#include <cstring>

namespace Vorn
{

namespace
{

uint32_t Channel(int32_t value)
{
    return uint32_t(std::clamp(value, 0, 255));
}

} // namespace

BlitRow::Tint::Tint(const Color& color)
    : red(Channel(color.red)), green(Channel(color.green)), blue(Channel(color.blue)),
      alpha(Channel(color.alpha)), grey(red == green && green == blue)
{
}

void BlitRow::OpaqueDest(uint32_t* dest, const uint32_t* source, const uint8_t* runs, int n)
{
    int i = 0;
    while (i < n)
    {
        const int run = runs ? std::min<int>(runs[i], n - i) : 1;
        const uint32_t alpha = source[i] >> 24;
        if (alpha == 255)
            std::memcpy(dest + i, source + i, size_t(run) * sizeof(uint32_t));
        else if (alpha != 0)
            OpaqueRunMix(dest + i, source + i, run);
        i += run;
    }
}

void BlitRow::OverPlain(uint32_t* dest, const uint32_t* source, int n)
{
    for (int i = 0; i < n; ++i)
        dest[i] = PixelBlend::OverBlit(dest[i], source[i], source[i] >> 24);
}

void BlitRow::OpaqueRunMixPlain(uint32_t* dest, const uint32_t* source, int n)
{
    for (int i = 0; i < n; ++i)
        dest[i] = PixelBlend::OpaqueRunMix(dest[i], source[i]);
}

void BlitRow::TintedOver(uint32_t* dest, const uint32_t* source, int n, const Tint& tint)
{
    for (int i = 0; i < n; ++i)
    {
        const uint32_t s = source[i];
        const uint32_t a = (s >> 24) * tint.alpha / 255;
        if (a == 0)
            continue;
        const uint32_t d = dest[i];
        const uint32_t outA = PixelBlend::OverAlpha(d >> 24, a);
        const PixelBlend::Scaled scaled{PixelBlend::Red(s) * tint.red,
                                        PixelBlend::Green(s) * tint.green,
                                        PixelBlend::Blue(s) * tint.blue};
        dest[i] = (outA << 24) |
                  PixelBlend::TintedBlitMix(d, scaled, PixelBlend::OverWeight(a, outA), tint.grey);
    }
}

void BlitRow::AdditivePlain(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha)
{
    const uint8_t* sat = SaturationTable::Get();
    for (int i = 0; i < n; ++i)
    {
        const uint32_t s = source[i];
        const uint32_t d = dest[i];
        uint32_t r = PixelBlend::Red(s);
        uint32_t g = PixelBlend::Green(s);
        uint32_t b = PixelBlend::Blue(s);
        if (partialAlpha)
        {
            const uint32_t a = s >> 24;
            r = r * a / 256;
            g = g * a / 256;
            b = b * a / 256;
        }
        dest[i] = PixelBlend::Pack(d >> 24, sat[PixelBlend::Red(d) + r],
                                   sat[PixelBlend::Green(d) + g], sat[PixelBlend::Blue(d) + b]);
    }
}

void BlitRow::TintedAdditivePlain(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                                  const Tint& tint)
{
    const uint8_t* sat = SaturationTable::Get();
    const uint32_t tr = tint.alpha * tint.red / 255;
    const uint32_t tg = tint.alpha * tint.green / 255;
    const uint32_t tb = tint.alpha * tint.blue / 255;
    for (int i = 0; i < n; ++i)
    {
        const uint32_t s = source[i];
        const uint32_t d = dest[i];
        uint32_t r = PixelBlend::Red(s) * tr;
        uint32_t g = PixelBlend::Green(s) * tg;
        uint32_t b = PixelBlend::Blue(s) * tb;
        if (partialAlpha)
        {
            const uint32_t a = s >> 24;
            r = r * a / 65536;
            g = g * a / 65536;
            b = b * a / 65536;
        }
        else
        {
            r /= 256;
            g /= 256;
            b /= 256;
        }
        dest[i] = PixelBlend::Pack(d >> 24, sat[PixelBlend::Red(d) + r],
                                   sat[PixelBlend::Green(d) + g], sat[PixelBlend::Blue(d) + b]);
    }
}

// Until the vector forms exist the fast entries are the plain loops.
void BlitRow::Over(uint32_t* dest, const uint32_t* source, int n)
{
    OverPlain(dest, source, n);
}

void BlitRow::OpaqueRunMix(uint32_t* dest, const uint32_t* source, int n)
{
    OpaqueRunMixPlain(dest, source, n);
}

void BlitRow::Additive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha)
{
    AdditivePlain(dest, source, n, partialAlpha);
}

void BlitRow::TintedAdditive(uint32_t* dest, const uint32_t* source, int n, bool partialAlpha,
                             const Tint& tint)
{
    TintedAdditivePlain(dest, source, n, partialAlpha, tint);
}

} // namespace Vorn
