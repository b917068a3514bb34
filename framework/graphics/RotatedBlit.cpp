#include "framework/graphics/RotatedBlit.h"

#include "framework/graphics/BlitRow.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SaturationTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vorn
{

namespace
{

int64_t Trunc(double v)
{
    return int64_t(std::clamp(v, -9.0e15, 9.0e15));
}

// Narrows the columns [first, last] of a row to those whose samples, stepping by step
// from position, lie at least one texel inside a source side of the given size.
// lastNegative is the bound for a falling position (it differs between the two axes).
bool Narrow(int64_t position, int64_t step, int64_t size, int64_t lastNegative, int64_t& first,
            int64_t& last)
{
    if (step < 0)
    {
        if ((position >> 16) < 0)
            return false;
        first = std::max(first, (size * 65536 - position - 0x27FFF) / step);
        last = std::min(last, lastNegative);
    }
    else if (step >= 1)
    {
        if ((position >> 16) >= size - 1)
            return false;
        first = std::max(first, (0x10000 - position) / step);
        last = std::min(last, (size * 65536 - position - 0x17FFF) / step);
    }
    else if (position < 0 || position >= (size - 1) * 65536)
    {
        return false;
    }
    return true;
}

struct Texels
{
    const uint32_t* base;
    size_t stride;
    int32_t width;
    int32_t height;

    uint32_t At(int64_t i, int64_t j) const { return base[size_t(j) * stride + size_t(i)]; }
    bool Holds(int64_t sx, int64_t sy) const
    {
        return (sx >> 16) >= 0 && (sx >> 16) <= width - 2 && (sy >> 16) >= 0 &&
               (sy >> 16) <= height - 2;
    }
};

struct Weights
{
    uint32_t a;
    uint32_t b;
    uint32_t c;
    uint32_t d;
};

class PixelRule
{
public:
    PixelRule(const Color& color, BlendMode mode)
        : tinted(!(color == Color::White)), additive(mode != BlendMode::Normal), tint(color),
          sat(SaturationTable::Get())
    {
        addRed = tint.alpha * tint.red / 255;
        addGreen = tint.alpha * tint.green / 255;
        addBlue = tint.alpha * tint.blue / 255;
    }

    void Apply(uint32_t& dest, uint32_t pa, uint32_t pb, uint32_t pc, uint32_t pd, int64_t sx,
               int64_t sy) const
    {
        const uint32_t fx = uint32_t(sx & 0xFFFE) + 1;
        const uint32_t fy = uint32_t(sy & 0xFFFE) + 1;
        Weights w{((((65536 - fx) * (65536 - fy)) >> 16) * (pa >> 24)) >> 16,
                  (((fx * (65536 - fy)) >> 16) * (pb >> 24)) >> 16,
                  ((((65536 - fx) * fy) >> 16) * (pc >> 24)) >> 16,
                  (((fx * fy) >> 16) * (pd >> 24)) >> 16};
        if (tinted && !additive)
            w = Weights{(tint.alpha * w.a) >> 8, (tint.alpha * w.b) >> 8, (tint.alpha * w.c) >> 8,
                        (tint.alpha * w.d) >> 8};
        auto sum = [&](int shift)
        {
            return w.a * ((pa >> shift) & 0xFF) + w.b * ((pb >> shift) & 0xFF) +
                   w.c * ((pc >> shift) & 0xFF) + w.d * ((pd >> shift) & 0xFF);
        };
        const uint32_t sr = sum(16);
        const uint32_t sg = sum(8);
        const uint32_t sb = sum(0);
        if (additive)
            Add(dest, sr, sg, sb);
        else
            Blend(dest, w.a + w.b + w.c + w.d, sr, sg, sb);
    }

private:
    void Add(uint32_t& dest, uint32_t sr, uint32_t sg, uint32_t sb) const
    {
        uint32_t r = sr >> 8;
        uint32_t g = sg >> 8;
        uint32_t b = sb >> 8;
        if (tinted)
        {
            r = (addRed * (sr >> 8)) >> 8;
            g = (addGreen * sg) >> 16;
            b = (addBlue * sb) >> 16;
        }
        const uint32_t d = dest;
        dest = PixelBlend::Pack(d >> 24, sat[PixelBlend::Red(d) + r], sat[PixelBlend::Green(d) + g],
                                sat[PixelBlend::Blue(d) + b]);
    }

    void Blend(uint32_t& dest, uint32_t total, uint32_t sr, uint32_t sg, uint32_t sb) const
    {
        if (total == 0)
            return;
        uint32_t r = sr >> 8;
        uint32_t g = sg >> 8;
        uint32_t b = sb >> 8;
        if (tinted)
        {
            r = (sr * (tint.red + 1)) >> 16;
            g = (g * (tint.green + 1)) >> 8;
            b = (b * (tint.blue + 1)) >> 8;
        }
        if (total >= 251)
        {
            dest = PixelBlend::Pack(255, r, g, b);
            return;
        }
        const uint32_t d = dest;
        const uint32_t da = d >> 24;
        const uint32_t k = 256 - total;
        const uint32_t n = 256 - ((k * (256 - da)) >> 8);
        auto mix = [&](uint32_t s, uint32_t dc)
        { return std::min<uint32_t>((s * 256 + k * ((da * dc) >> 8)) / n, 255); };
        dest = PixelBlend::Pack(n - 1, mix(r, PixelBlend::Red(d)), mix(g, PixelBlend::Green(d)),
                                mix(b, PixelBlend::Blue(d)));
    }

    bool tinted;
    bool additive;
    BlitRow::Tint tint;
    const uint8_t* sat;
    uint32_t addRed;
    uint32_t addGreen;
    uint32_t addBlue;
};

} // namespace

bool RotatedBlit::Bounds(const Rect& source, float x, float y, const Rect& clip, double angle,
                         float cx, float cy, FRect& area)
{
    const float a = float(angle);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float w = float(source.width);
    const float h = float(source.height);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    double minX = 10000000;
    double minY = 10000000;
    double maxX = -10000000;
    double maxY = -10000000;
    for (const auto& corner : corners)
    {
        const float dx = corner[0] - cx;
        const float dy = corner[1] - cy;
        const float px = cx + dx * c + dy * s + x;
        const float py = cy + dy * c - dx * s + y;
        minX = std::min<double>(minX, px);
        minY = std::min<double>(minY, py);
        maxX = std::max<double>(maxX, px);
        maxY = std::max<double>(maxY, py);
    }
    area = FRect::Intersection(FRect(minX, minY, maxX - minX, maxY - minY), FRect(clip));
    return area.width > 0 && area.height > 0;
}

bool RotatedBlit::Draw(MemoryImage& dest, MemoryImage& source, float x, float y,
                       const Rect& sourceRect, const Rect& clip, const Color& color, BlendMode mode,
                       double angle, float cx, float cy)
{
    // A source rectangle reaching outside the source is cut; the turn stays the same.
    const Rect r = sourceRect.Intersection(Rect(0, 0, source.width, source.height));
    if (r.width <= 0 || r.height <= 0)
        return false;
    cx -= float(r.x - sourceRect.x);
    cy -= float(r.y - sourceRect.y);
    x += float(r.x - sourceRect.x);
    y += float(r.y - sourceRect.y);

    FRect area;
    if (!Bounds(r, x, y, clip.Intersection(Rect(0, 0, dest.width, dest.height)), angle, cx, cy,
                area))
        return false;

    uint32_t* pixels = dest.ArgbPixels();
    std::vector<uint32_t> copy;
    Texels texels{nullptr, 0, r.width, r.height};
    if (source.bits || !source.colorTable || !source.colorIndices)
    {
        texels.base = source.ArgbPixels() + size_t(r.y) * size_t(source.width) + size_t(r.x);
        texels.stride = size_t(source.width);
    }
    else
    {
        copy.resize(size_t(r.width) * size_t(r.height));
        for (int32_t j = 0; j < r.height; ++j)
            for (int32_t i = 0; i < r.width; ++i)
                copy[size_t(j) * size_t(r.width) + size_t(i)] =
                    source.colorTable[source.colorIndices[size_t(r.y + j) * size_t(source.width) +
                                                          size_t(r.x + i)]];
        texels.base = copy.data();
        texels.stride = size_t(r.width);
    }

    const float a = float(angle);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const int64_t c16 = int64_t(c * 65536.0f);
    const int64_t s16 = int64_t(s * 65536.0f);
    const int64_t x0 = Trunc(area.x);
    const int64_t y0 = Trunc(area.y);
    const int64_t lastColumn = Trunc(area.width - 1);
    const PixelRule rule(color, mode);

    for (int64_t row = 0; double(row) < area.height; ++row)
    {
        const float u0 = float(x0) - cx - x;
        const float v = float(y0 + row) - cy - y;
        int64_t sx = Trunc(65536.0f * (c * u0 - s * v + cx));
        int64_t sy = Trunc(65536.0f * (cy + s * u0 + c * v));
        int64_t first = 0;
        int64_t last = lastColumn;
        const int64_t lastX = c16 < 0 ? (0x7FFF - sx) / c16 : 0;
        const int64_t lastY = s16 < 0 ? -(sy / s16) : 0;
        if (!Narrow(sx, c16, r.width, lastX, first, last) ||
            !Narrow(sy, s16, r.height, lastY, first, last))
            continue;
        // Never sample outside the source, whatever the rounding did.
        while (first <= last && !texels.Holds(sx + first * c16, sy + first * s16))
            ++first;
        while (last >= first && !texels.Holds(sx + last * c16, sy + last * s16))
            --last;
        sx += first * c16;
        sy += first * s16;
        uint32_t* out = pixels + size_t(y0 + row) * size_t(dest.width) + size_t(x0);
        for (int64_t column = first; column <= last; ++column)
        {
            const int64_t ix = sx >> 16;
            const int64_t iy = sy >> 16;
            rule.Apply(out[column], texels.At(ix, iy), texels.At(ix + 1, iy), texels.At(ix, iy + 1),
                       texels.At(ix + 1, iy + 1), sx, sy);
            sx += c16;
            sy += s16;
        }
    }
    return true;
}

} // namespace Vorn
