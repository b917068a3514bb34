#include "framework/graphics/SurfaceBlitter.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SourcePixels.h"

#include <algorithm>

namespace Vorn
{

namespace
{

uint32_t Spread(uint32_t v, uint32_t spreadMask)
{
    v &= 0xFFFF;
    return ((v << 16) | v) & spreadMask;
}

uint32_t Fold(uint32_t r)
{
    return (r | (r >> 16)) & 0xFFFF;
}

// The source's display-format values, through the palette when it has one.
struct DisplaySource
{
    const uint32_t* pixels;
    const uint8_t* indices;
    int32_t width;

    DisplaySource(MemoryImage& image, const NativeDisplay& display)
        : pixels(image.DisplayFormatPixels(display)),
          indices(image.colorTable ? image.colorIndices.get() : nullptr), width(image.width)
    {
    }

    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(width) + size_t(x); }
    uint32_t At(size_t i) const { return indices ? pixels[indices[i]] : pixels[i]; }
};

// The tint's channels scaled by its alpha.
struct TintFactors
{
    uint32_t ta;
    uint32_t tc[3];
    bool grey;

    explicit TintFactors(const Color& tint)
        : ta(uint32_t(std::clamp(tint.alpha, 0, 255))),
          tc{ta * uint32_t(std::clamp(tint.red, 0, 255)) / 255,
             ta * uint32_t(std::clamp(tint.green, 0, 255)) / 255,
             ta * uint32_t(std::clamp(tint.blue, 0, 255)) / 255},
          grey(tc[0] == tc[1] && tc[1] == tc[2])
    {
    }
};

uint32_t Untinted(const SurfaceTarget& t, uint32_t d, uint32_t p, uint32_t spreadMask)
{
    const uint32_t a = p >> 24;
    if (t.bitCount == 32)
        return ((((d & 0x00FF00FF) * (256 - a)) >> 8) & 0x00FF00FF) + p +
               ((((d & 0x0000FF00) * (256 - a)) >> 8) & 0x0000FF00);
    if (spreadMask != 0)
        return (Fold((((256 - a) >> 3) * Spread(d, spreadMask) >> 5) & spreadMask) + p) & 0xFFFF;
    uint32_t out = p;
    for (int k = 0; k < 3; ++k)
        out += (((d & t.mask[k]) * (256 - a)) >> 8) & t.mask[k];
    return out & 0xFFFF;
}

uint32_t Tinted(const SurfaceTarget& t, uint32_t d, uint32_t p, const TintFactors& f,
                uint32_t spreadMask)
{
    const uint32_t a = p >> 24;
    const bool alone = a == 255 && f.ta == 255;
    const uint32_t inv = 256 - a * f.ta / 255;
    if (f.grey && t.bitCount == 32)
    {
        const uint32_t g = f.tc[0];
        if (alone)
            return (((g * (p & 0x00FF00FF)) >> 8) & 0x00FF00FF) |
                   ((((p & 0x0000FF00) * g) >> 8) & 0x0000FF00);
        return ((((d & 0x00FF00FF) * inv + (p & 0x00FF00FF) * g) >> 8) & 0x00FF00FF) |
               ((((d & 0x0000FF00) * inv + (p & 0x0000FF00) * g) >> 8) & 0x0000FF00);
    }
    if (f.grey && spreadMask != 0)
    {
        const uint32_t g = f.tc[0] >> 3;
        if (alone)
            return Fold(((g * Spread(p, spreadMask)) >> 5) & spreadMask);
        return Fold(((g * Spread(p, spreadMask) + Spread(d, spreadMask) * (inv >> 3)) >> 5) &
                    spreadMask);
    }
    uint64_t out = 0;
    for (int k = 0; k < 3; ++k)
    {
        const uint64_t m = t.mask[k];
        if (alone)
            out += (((p & m) * f.tc[k]) >> 8) & m;
        else
            out += ((((d & m) * inv) + (p & m) * f.tc[k]) >> 8) & m;
    }
    return uint32_t(out);
}

// Walks the area row by row with a run table: write(dest, runStartValue, sourceIndex, n).
template <class T, class Visit>
void WalkRuns(const SurfaceTarget& t, const BlitArea& area, int32_t sourceWidth,
              const uint8_t* runs, bool mirrored, Visit visit)
{
    for (int32_t row = 0; row < area.height; ++row)
    {
        T* dest = t.Row<T>(area.destY + row);
        const size_t base = size_t(area.sourceY + row) * size_t(sourceWidth) + size_t(area.sourceX);
        int32_t i = 0;
        while (i < area.width)
        {
            const int32_t n =
                std::min<int32_t>(std::max<int32_t>(runs[base + size_t(i)], 1), area.width - i);
            for (int32_t k = 0; k < n; ++k)
            {
                const int32_t column = i + k;
                const int32_t x =
                    mirrored ? area.destX + area.width - 1 - column : area.destX + column;
                visit(dest[x], base + size_t(column), k == 0);
            }
            i += n;
        }
    }
}

template <class T>
void AlphaPathT(const SurfaceTarget& t, MemoryImage& source, const NativeDisplay& display,
                const BlitArea& area, const Color& tint, bool mirrored)
{
    source.RecomputeAlphaFlags();
    const DisplaySource pixels(source, display);
    const uint8_t* runs = source.AlphaRunTable();
    const bool tinted = !(tint == Color::White);
    const TintFactors factors(tint);
    const uint32_t spreadMask = t.standardOrder ? t.SpreadMask() : 0;
    // The class of a run is that of its first pixel.
    uint32_t runClass = 0;
    WalkRuns<T>(t, area, source.width, runs, mirrored,
                [&](T& d, size_t i, bool first)
                {
                    const uint32_t p = pixels.At(i);
                    if (first)
                        runClass = p >> 24;
                    if (runClass == 0)
                        return;
                    if (!tinted && runClass == 255)
                        d = T(p);
                    else if (!tinted)
                        d = T(Untinted(t, d, p, spreadMask));
                    else
                        d = T(Tinted(t, d, p, factors, spreadMask));
                });
}

template <class T>
void SoftwareCopyT(const SurfaceTarget& t, MemoryImage& source, const NativeDisplay& display,
                   const BlitArea& area)
{
    const DisplaySource pixels(source, display);
    const bool keyed = source.hasTransparency;
    for (int32_t row = 0; row < area.height; ++row)
    {
        T* dest = t.Row<T>(area.destY + row) + area.destX;
        for (int32_t i = 0; i < area.width; ++i)
        {
            const uint32_t p = pixels.At(pixels.Index(area.sourceX + i, area.sourceY + row));
            if (!keyed || p >= 0x01000000)
                dest[i] = T(p);
        }
    }
}

uint32_t OftenPixel(const SurfaceTarget& t, uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    if (t.standardOrder && t.Is565())
    {
        const uint32_t D = Spread(d, 0x07E0F81F);
        const uint32_t S = ((s & 0xFC00) << 11) | ((s >> 3) & 0x1F) | ((s >> 8) & 0xF800);
        return Fold((D + (((S - D) * (a >> 3)) >> 5)) & 0x07E0F81F);
    }
    if (t.standardOrder && t.Is555())
    {
        const uint32_t D = Spread(d, 0x03E07C1F);
        const uint32_t S = ((s >> 3) & 0x1F) | ((s >> 9) & 0x7C00) | ((s & 0xF800) << 10);
        return Fold((D + (((S - D) * (a >> 3)) >> 5)) & 0x03E07C1F);
    }
    if (t.bitCount == 32 && t.standardOrder)
    {
        uint32_t out = 0;
        for (const uint32_t m : {0x00FF00FFu, 0x0000FF00u})
            out |= ((d & m) + ((((s & m) - (d & m)) * a) >> 8)) & m;
        return out;
    }
    const uint32_t c[3] = {(s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF};
    uint64_t out = 0;
    for (int k = 0; k < 3; ++k)
    {
        const uint64_t m = t.mask[k];
        if (t.bitCount == 16)
            out += ((((d & m) * (256 - a)) + (m * c[k] * a) / 256 + (m >> 1)) >> 8) & m;
        else
            out += ((((d & m) * (256 - a)) + m * ((c[k] * a) / 256) + (m >> 1)) >> 8) & m;
    }
    return uint32_t(out);
}

template <class T>
void ChangesOftenT(const SurfaceTarget& t, MemoryImage& source, const BlitArea& area)
{
    SourcePixels reader(source);
    for (int32_t row = 0; row < area.height; ++row)
    {
        T* dest = t.Row<T>(area.destY + row) + area.destX;
        const uint32_t* from = reader.Row(area.sourceX, area.sourceY + row, area.width);
        for (int32_t i = 0; i < area.width; ++i)
            dest[i] = T(OftenPixel(t, dest[i], from[i]));
    }
}

template <class T>
void AdditiveT(const SurfaceTarget& t, MemoryImage& source, const NativeDisplay& display,
               const BlitArea& area, const Color& tint, bool mirrored)
{
    source.RecomputeAlphaFlags();
    const DisplaySource pixels(source, display);
    const uint8_t* runs = source.AdditiveRunTable(display);
    const bool tinted = !(tint == Color::White);
    const TintFactors factors(tint);
    bool black = false;
    WalkRuns<T>(t, area, source.width, runs, mirrored,
                [&](T& d, size_t i, bool first)
                {
                    const uint32_t p = pixels.At(i);
                    if (first)
                        black = (p & 0x00FFFFFF) == 0;
                    if (black)
                        return;
                    uint32_t out = 0;
                    for (int k = 0; k < 3; ++k)
                    {
                        const uint32_t m = t.mask[k];
                        const uint32_t dc = uint32_t(d) & m;
                        const uint32_t index =
                            tinted
                                ? (dc >> t.shift[k]) + factors.tc[k] * ((p & m) >> t.shift[k]) / 256
                                : (dc + (p & m)) >> t.shift[k];
                        out |= uint32_t(t.saturate[k][index]) << t.shift[k];
                    }
                    d = T(out);
                });
}

} // namespace

void SurfaceBlitter::AlphaPath(const SurfaceTarget& target, MemoryImage& source,
                               const NativeDisplay& display, const BlitArea& area,
                               const Color& tint, bool mirrored)
{
    if (target.bitCount == 16)
        AlphaPathT<uint16_t>(target, source, display, area, tint, mirrored);
    else if (target.bitCount == 32)
        AlphaPathT<uint32_t>(target, source, display, area, tint, mirrored);
}

void SurfaceBlitter::SoftwareCopy(const SurfaceTarget& target, MemoryImage& source,
                                  const NativeDisplay& display, const BlitArea& area)
{
    if (target.bitCount == 16)
        SoftwareCopyT<uint16_t>(target, source, display, area);
    else if (target.bitCount == 32)
        SoftwareCopyT<uint32_t>(target, source, display, area);
}

void SurfaceBlitter::ChangesOften(const SurfaceTarget& target, MemoryImage& source,
                                  const BlitArea& area)
{
    if (target.bitCount == 16)
        ChangesOftenT<uint16_t>(target, source, area);
    else if (target.bitCount == 32)
        ChangesOftenT<uint32_t>(target, source, area);
}

void SurfaceBlitter::Additive(const SurfaceTarget& target, MemoryImage& source,
                              const NativeDisplay& display, const BlitArea& area, const Color& tint,
                              bool mirrored)
{
    if (target.bitCount == 16)
        AdditiveT<uint16_t>(target, source, display, area, tint, mirrored);
    else if (target.bitCount == 32)
        AdditiveT<uint32_t>(target, source, display, area, tint, mirrored);
}

} // namespace Vorn
