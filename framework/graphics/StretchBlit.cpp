#include "framework/graphics/StretchBlit.h"

#include "framework/graphics/BlitRow.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SourcePixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vorn
{

namespace
{

int32_t Trunc(double v)
{
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

// One weighted contribution: source column (or window row) from, to cell (or row) to.
struct Tap
{
    int32_t to;
    int32_t from;
    int32_t weight;
};
using Taps = std::vector<Tap>;

// Horizontal weights sum to 257 per destination column: box filter when shrinking,
// linear when enlarging.
Taps HorizontalTaps(double sx, double sw, int32_t dw, int32_t c, int32_t columns,
                    int32_t sourceWidth)
{
    Taps taps;
    const int32_t lastCell = dw + 3;
    auto cell = [lastCell](int32_t index) { return std::clamp(index, 0, lastCell); };
    if (dw <= sw)
    {
        const double h = dw / sw;
        for (int32_t i = 0; i < columns; ++i)
        {
            const double l = h * (c - sx) + 1 + h * i;
            const int32_t u = Trunc(l);
            const int32_t v = Trunc(l + h);
            if (u == v)
            {
                taps.push_back({cell(u), c + i, Trunc(h * 257)});
            }
            else
            {
                taps.push_back({cell(u), c + i, Trunc((v - l) * 257)});
                taps.push_back({cell(v), c + i, Trunc((h + l - v) * 257)});
            }
        }
        return taps;
    }
    const double f = dw == 1 ? sw / dw : (sw - 1) / (dw - 1);
    const int32_t lastColumn = sourceWidth - 1;
    for (int32_t i = 1; i <= dw; ++i)
    {
        const double t = sx + f * (i - 1);
        const double whole = std::floor(t);
        const int32_t wl = Trunc((1 - (t - whole)) * 257);
        taps.push_back({i, std::clamp(Trunc(whole), 0, lastColumn), wl});
        taps.push_back({i, std::clamp(Trunc(whole) + 1, 0, lastColumn), 257 - wl});
    }
    return taps;
}

// Vertical weights sum to 256 per destination row; sorted by destination row.
Taps VerticalTaps(double sy, double sh, int32_t dh, int32_t e, int32_t rows)
{
    Taps taps;
    const int32_t lastRow = dh + 3;
    auto row = [lastRow](int32_t index) { return std::clamp(index, 0, lastRow); };
    if (dh <= sh)
    {
        const double k = dh / sh;
        for (int32_t i = 0; i < rows; ++i)
        {
            const double u = k * (e - sy) + 1 + k * i;
            const int32_t o = Trunc(std::floor(u));
            const int32_t v = Trunc(std::floor(u + k));
            if (o == v)
            {
                taps.push_back({row(o), i, Trunc(k * 256)});
            }
            else
            {
                taps.push_back({row(o), i, Trunc((v - u) * 256)});
                taps.push_back({row(v), i, Trunc((u + k - v) * 256)});
            }
        }
    }
    else
    {
        const double m = dh == 1 ? sh / dh : (sh - 1) / (dh - 1);
        for (int32_t i = 1; i <= dh; ++i)
        {
            const double q = (sy - std::floor(sy)) + m * (i - 1);
            const int32_t o = std::clamp(Trunc(q), 0, rows - 1);
            const int32_t weight = Trunc((1 - (q - Trunc(q))) * 256);
            taps.push_back({i, o, weight});
            taps.push_back({i, o + 1 < rows ? o + 1 : o, 256 - weight});
        }
    }
    std::stable_sort(taps.begin(), taps.end(),
                     [](const Tap& a, const Tap& b) { return a.to < b.to; });
    return taps;
}

// Blends one destination row from its accumulated cells (cell j + 1 for column j).
void WriteRow(uint32_t* row, const int32_t* sums, int32_t width)
{
    for (int32_t j = 0; j < width; ++j)
    {
        const int32_t* cell = sums + size_t(j + 1) * 4;
        auto channel = [cell](size_t k) { return uint32_t(std::clamp(cell[k] >> 16, 0, 255)); };
        const uint32_t a = channel(3);
        if (a == 0)
            continue;
        const uint32_t d = row[j];
        const uint32_t da = d >> 24;
        auto mix = [a](uint32_t dc, uint32_t s) { return dc * (256 - a) / 256 + s * a / 256; };
        row[j] = PixelBlend::Pack(da + (255 - da) * a / 255, mix(PixelBlend::Red(d), channel(2)),
                                  mix(PixelBlend::Green(d), channel(1)),
                                  mix(PixelBlend::Blue(d), channel(0)));
    }
}

} // namespace

bool StretchBlit::Clip(const Rect& dest, const Rect& source, const Rect& clip, bool mirrored,
                       Rect& destOut, FRect& sourceOut)
{
    if (dest.width <= 0 || dest.height <= 0)
        return false;
    const Rect d = dest.Intersection(clip);
    const double fx = double(source.width) / dest.width;
    const double fy = double(source.height) / dest.height;
    const double x = mirrored ? fx * (dest.x + dest.width - d.x - d.width) + source.x
                              : fx * (d.x - dest.x) + source.x;
    sourceOut = FRect(x, fy * (d.y - dest.y) + source.y, source.width + fx * (d.width - dest.width),
                      source.height + fy * (d.height - dest.height));
    destOut = d;
    return sourceOut.width > 0 && sourceOut.height > 0 && d.width > 0 && d.height > 0;
}

void StretchBlit::Nearest(MemoryImage& dest, MemoryImage& source, const Rect& area,
                          const FRect& from, bool mirrored)
{
    const int32_t maxX = source.width - 1;
    const int32_t maxY = source.height - 1;
    if (maxX < 0 || maxY < 0)
        return;
    uint32_t* pixels = dest.ArgbPixels();
    SourcePixels reader(source);
    const double stepX = from.width / area.width;
    const double stepY = from.height / area.height;

    // Source column of each destination column (filled from the right when mirrored).
    std::vector<int32_t> columns(size_t(area.width));
    double posX = from.x;
    for (int32_t j = 0; j < area.width; ++j, posX += stepX)
        columns[size_t(mirrored ? area.width - 1 - j : j)] = std::clamp(Trunc(posX), 0, maxX);

    std::vector<uint32_t> row(size_t(area.width));
    int32_t gathered = -1;
    double posY = from.y;
    for (int32_t i = 0; i < area.height; ++i, posY += stepY)
    {
        const int32_t sy = std::clamp(Trunc(posY), 0, maxY);
        if (sy != gathered)
        {
            reader.Gather(sy, columns.data(), area.width, row.data());
            gathered = sy;
        }
        // Pixels of alpha 0 leave the destination as it is.
        BlitRow::Over(pixels + size_t(area.y + i) * size_t(dest.width) + size_t(area.x), row.data(),
                      area.width);
    }
}

bool StretchBlit::Filtered(MemoryImage& dest, MemoryImage& source, const Rect& area,
                           const FRect& from)
{
    const double sx = from.x;
    const double sy = from.y;
    const double sw = from.width;
    const double sh = from.height;
    const int32_t dw = area.width;
    const int32_t dh = area.height;

    // Source window.
    const int32_t c = std::max(0, Trunc(std::floor(sx)));
    const int32_t e = std::max(0, Trunc(std::floor(sy)));
    const int32_t columns = std::min(Trunc(std::ceil(sx - c + sw)), source.width - c);
    const int32_t rows = std::min(Trunc(std::ceil(sy - e + sh)), source.height - e);
    if (columns <= 0 || rows <= 0)
        return false;

    // Cells are four accumulators (blue, green, red, alpha); destination column j is
    // cell j + 1 and destination row i is row i + 1 of the vertical pass.
    const int32_t cells = dw + 4;
    const Taps across = HorizontalTaps(sx, sw, dw, c, columns, source.width);
    const Taps down = VerticalTaps(sy, sh, dh, e, rows);

    // Horizontal pass: one row of cells per window row.
    SourcePixels reader(source);
    std::vector<int32_t> horizontal(size_t(rows) * size_t(cells) * 4, 0);
    for (int32_t row = 0; row < rows; ++row)
    {
        int32_t* out = &horizontal[size_t(row) * size_t(cells) * 4];
        for (const Tap& tap : across)
        {
            const uint32_t pixel = reader.At(tap.from, e + row);
            int32_t* cell = out + size_t(tap.to) * 4;
            cell[0] += tap.weight * int32_t(pixel & 0xFF);
            cell[1] += tap.weight * int32_t((pixel >> 8) & 0xFF);
            cell[2] += tap.weight * int32_t((pixel >> 16) & 0xFF);
            cell[3] += tap.weight * int32_t(pixel >> 24);
        }
    }

    // Vertical pass, one destination row at a time (its taps are adjacent in down).
    uint32_t* pixels = dest.ArgbPixels();
    std::vector<int32_t> sums(size_t(cells) * 4);
    size_t next = 0;
    for (int32_t i = 0; i < dh; ++i)
    {
        std::fill(sums.begin(), sums.end(), 0);
        for (; next < down.size() && down[next].to <= i + 1; ++next)
        {
            if (down[next].to != i + 1)
                continue;
            const int32_t weight = down[next].weight;
            const int32_t* in = &horizontal[size_t(down[next].from) * size_t(cells) * 4];
            for (size_t k = 0; k < sums.size(); ++k)
                sums[k] += weight * in[k];
        }
        WriteRow(pixels + size_t(area.y + i) * size_t(dest.width) + size_t(area.x), sums.data(),
                 dw);
    }
    return true;
}

} // namespace Vorn
