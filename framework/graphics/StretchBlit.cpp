#include "framework/graphics/StretchBlit.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SourcePixels.h"

#include <algorithm>
#include <array>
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

// Accumulators of one cell: blue, green, red, alpha.
using Cell = std::array<int32_t, 4>;

class CellGrid
{
public:
    CellGrid(int32_t rows, int32_t columns)
        : columns(columns), cells(size_t(rows) * size_t(columns), Cell{0, 0, 0, 0})
    {
    }

    Cell& At(int32_t row, int32_t column)
    {
        return cells[size_t(row) * size_t(columns) + size_t(column)];
    }
    int32_t Columns() const { return columns; }

private:
    int32_t columns;
    std::vector<Cell> cells;
};

void AddPixel(Cell& cell, int32_t weight, uint32_t pixel)
{
    cell[0] += weight * int32_t(pixel & 0xFF);
    cell[1] += weight * int32_t((pixel >> 8) & 0xFF);
    cell[2] += weight * int32_t((pixel >> 16) & 0xFF);
    cell[3] += weight * int32_t(pixel >> 24);
}

void AddCell(Cell& cell, int32_t weight, const Cell& from)
{
    for (size_t k = 0; k < 4; ++k)
        cell[k] += weight * from[k];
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
    uint32_t* pixels = dest.ArgbPixels();
    SourcePixels reader(source);
    const double stepX = from.width / area.width;
    const double stepY = from.height / area.height;
    const int32_t maxX = source.width - 1;
    const int32_t maxY = source.height - 1;
    if (maxX < 0 || maxY < 0)
        return;
    double posY = from.y;
    for (int32_t i = 0; i < area.height; ++i, posY += stepY)
    {
        const int32_t sy = std::clamp(Trunc(posY), 0, maxY);
        uint32_t* row = pixels + size_t(area.y + i) * size_t(dest.width) + size_t(area.x);
        double posX = from.x;
        for (int32_t j = 0; j < area.width; ++j, posX += stepX)
        {
            const uint32_t s = reader.At(std::clamp(Trunc(posX), 0, maxX), sy);
            uint32_t& d = row[mirrored ? area.width - 1 - j : j];
            d = PixelBlend::OverBlit(d, s, s >> 24);
        }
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

    SourcePixels reader(source);
    CellGrid across(rows, dw + 4);
    const int32_t lastCell = across.Columns() - 1;
    auto cellAt = [lastCell](int32_t index) { return std::clamp(index, 0, lastCell); };

    if (dw <= sw)
    {
        const double h = dw / sw;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t i = 0; i < columns; ++i)
            {
                const uint32_t pixel = reader.At(c + i, e + row);
                const double l = h * (c - sx) + 1 + h * i;
                const int32_t u = Trunc(l);
                const int32_t v = Trunc(l + h);
                if (u == v)
                {
                    AddPixel(across.At(row, cellAt(u)), Trunc(h * 257), pixel);
                }
                else
                {
                    AddPixel(across.At(row, cellAt(u)), Trunc((v - l) * 257), pixel);
                    AddPixel(across.At(row, cellAt(v)), Trunc((h + l - v) * 257), pixel);
                }
            }
    }
    else
    {
        const double f = dw == 1 ? sw / dw : (sw - 1) / (dw - 1);
        const int32_t lastColumn = source.width - 1;
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t i = 1; i <= dw; ++i)
            {
                const double t = sx + f * (i - 1);
                const double whole = std::floor(t);
                const int32_t left = std::clamp(Trunc(whole), 0, lastColumn);
                const int32_t right = std::clamp(Trunc(whole) + 1, 0, lastColumn);
                const int32_t wl = Trunc((1 - (t - whole)) * 257);
                Cell& cell = across.At(row, i);
                AddPixel(cell, wl, reader.At(left, e + row));
                AddPixel(cell, 257 - wl, reader.At(right, e + row));
            }
    }

    CellGrid down(dh + 4, dw + 4);
    const int32_t lastRow = dh + 3;
    auto rowAt = [lastRow](int32_t index) { return std::clamp(index, 0, lastRow); };
    auto addRow = [&](int32_t target, int32_t weight, int32_t windowRow)
    {
        for (int32_t cell = 0; cell < across.Columns(); ++cell)
            AddCell(down.At(target, cell), weight, across.At(windowRow, cell));
    };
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
                addRow(rowAt(o), Trunc(k * 256), i);
            }
            else
            {
                addRow(rowAt(o), Trunc((v - u) * 256), i);
                addRow(rowAt(v), Trunc((u + k - v) * 256), i);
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
            const int32_t L = Trunc((1 - (q - Trunc(q))) * 256);
            addRow(i, L, o);
            addRow(i, 256 - L, o + 1 < rows ? o + 1 : o);
        }
    }

    uint32_t* pixels = dest.ArgbPixels();
    for (int32_t i = 0; i < dh; ++i)
    {
        uint32_t* row = pixels + size_t(area.y + i) * size_t(dest.width) + size_t(area.x);
        for (int32_t j = 0; j < dw; ++j)
        {
            const Cell& cell = down.At(i + 1, j + 1);
            auto channel = [&](size_t k) { return uint32_t(std::clamp(cell[k] >> 16, 0, 255)); };
            const uint32_t a = channel(3);
            if (a == 0)
                continue;
            const uint32_t d = row[j];
            const uint32_t da = d >> 24;
            auto mix = [a](uint32_t dc, uint32_t s) { return dc * (256 - a) / 256 + s * a / 256; };
            row[j] = PixelBlend::Pack(
                da + (255 - da) * a / 255, mix(PixelBlend::Red(d), channel(2)),
                mix(PixelBlend::Green(d), channel(1)), mix(PixelBlend::Blue(d), channel(0)));
        }
    }
    return true;
}

} // namespace Vorn
