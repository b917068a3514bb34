/*
 * Scales a source rectangle onto a destination image, by nearest pixel or with filtering. Clip
 * cuts the destination to the clip and the source rectangle in proportion, giving the pair that
 * the drawing methods take as area and from; these do not clip area against the destination.
 * Filtered works in two passes joined by lists of taps: FilteredRows filters source rows
 * horizontally on demand, and each destination row then mixes the filtered rows its vertical taps
 * name.
 */
#include "framework/graphics/StretchBlit.h"

#include "framework/core/Truncate.h"
#include "framework/graphics/BlitRow.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SourcePixels.h"
#include "framework/graphics/StretchRow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vorn
{

namespace
{

// One weighted contribution: source column (or window row) from, to cell (or row) to.
struct Tap
{
    int32_t to;
    // Columns count from the source's left edge, rows from the top of the window.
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
    taps.reserve(size_t(2 * std::max(columns, dw)));
    const int32_t lastCell = dw + 3;
    auto cell = [lastCell](int32_t index) { return std::clamp(index, 0, lastCell); };
    if (dw <= sw)
    {
        // Each source column covers h cells, starting at l in cells counted from 1. With sx = 0,
        // sw = 3 and dw = 2, column 1 spans 1.67 to 2.33 and gives 0.33 * 257, truncated to 85, to
        // each of cells 1 and 2.
        const double h = dw / sw;
        for (int32_t i = 0; i < columns; ++i)
        {
            const double l = h * (c - sx) + 1 + h * i;
            const int32_t u = TruncateToInt32(l);
            const int32_t v = TruncateToInt32(l + h);
            if (u == v)
            {
                taps.push_back({cell(u), c + i, TruncateToInt32(h * 257)});
            }
            else
            {
                taps.push_back({cell(u), c + i, TruncateToInt32((v - l) * 257)});
                taps.push_back({cell(v), c + i, TruncateToInt32((h + l - v) * 257)});
            }
        }
        return taps;
    }
    // The first and last destination columns land on the first and last source columns: sw = 3 and
    // dw = 5 give f = 0.5 and offsets 0, 0.5, 1, 1.5, 2. A single column would divide by zero,
    // hence its own case.
    const double f = dw == 1 ? sw / dw : (sw - 1) / (dw - 1);
    const int32_t lastColumn = sourceWidth - 1;
    for (int32_t i = 1; i <= dw; ++i)
    {
        const double t = sx + f * (i - 1);
        const double whole = std::floor(t);
        const int32_t wl = TruncateToInt32((1 - (t - whole)) * 257);
        taps.push_back({i, std::clamp(TruncateToInt32(whole), 0, lastColumn), wl});
        // The complement keeps the sum at exactly 257 despite truncation, as in 128 + 129 for a
        // halfway position. At the right edge both taps may name the last column, which then gets
        // the full weight.
        taps.push_back({i, std::clamp(TruncateToInt32(whole) + 1, 0, lastColumn), 257 - wl});
    }
    return taps;
}

// Vertical weights sum to 256 per destination row; sorted by destination row.
Taps VerticalTaps(double sy, double sh, int32_t dh, int32_t e, int32_t rows)
{
    Taps taps;
    taps.reserve(size_t(2 * std::max(rows, dh)));
    const int32_t lastRow = dh + 3;
    auto row = [lastRow](int32_t index) { return std::clamp(index, 0, lastRow); };
    if (dh <= sh)
    {
        const double k = dh / sh;
        for (int32_t i = 0; i < rows; ++i)
        {
            const double u = k * (e - sy) + 1 + k * i;
            const int32_t o = TruncateToInt32(std::floor(u));
            const int32_t v = TruncateToInt32(std::floor(u + k));
            if (o == v)
            {
                taps.push_back({row(o), i, TruncateToInt32(k * 256)});
            }
            else
            {
                taps.push_back({row(o), i, TruncateToInt32((v - u) * 256)});
                taps.push_back({row(v), i, TruncateToInt32((u + k - v) * 256)});
            }
        }
    }
    else
    {
        const double m = dh == 1 ? sh / dh : (sh - 1) / (dh - 1);
        for (int32_t i = 1; i <= dh; ++i)
        {
            // Only the fraction of sy counts, since rows are numbered from the window's top: sy =
            // 7.25 starts at 0.25, giving weights 192 and 64.
            const double q = (sy - std::floor(sy)) + m * (i - 1);
            const int32_t o = std::clamp(TruncateToInt32(q), 0, rows - 1);
            const int32_t weight = TruncateToInt32((1 - (q - TruncateToInt32(q))) * 256);
            taps.push_back({i, o, weight});
            taps.push_back({i, o + 1 < rows ? o + 1 : o, 256 - weight});
        }
    }
    // Filtered walks the list once with a cursor, so the taps of one destination row must be
    // adjacent; stability keeps them in the order they were made.
    std::stable_sort(taps.begin(), taps.end(),
                     [](const Tap& a, const Tap& b) { return a.to < b.to; });
    return taps;
}

// Horizontally filtered rows of the source window, as the destination row takes them
// (blue, green, red and alpha planes of one sum per destination pixel), each made once
// and kept while destination rows still read it: the last two.
class FilteredRows
{
public:
    FilteredRows(MemoryImage& source, const Taps& across, int32_t top, int32_t width)
        : reader(source), across(across), top(top), sourceWidth(source.width), width(width)
    {
        for (std::vector<int32_t>& row : rows)
            row.resize(size_t(width) * 4);
        // Enlarging gives every destination column two taps, its own and in order.
        paired = int32_t(across.size()) == 2 * width;
        // The taps themselves are tested, so a single cell out of order sends every row through
        // the general loop in Row.
        for (size_t t = 0; paired && t < across.size(); ++t)
            paired = across[t].to == int32_t(t / 2) + 1;
        if (!paired)
            return;
        for (auto* values : {&leftPixels, &rightPixels})
            values->resize(size_t(width));
        for (auto* weights : {&leftWeights, &rightWeights})
            weights->resize(size_t(width));
        for (int32_t j = 0; j < width; ++j)
        {
            leftWeights[size_t(j)] = across[size_t(j) * 2].weight;
            rightWeights[size_t(j)] = across[size_t(j) * 2 + 1].weight;
        }
    }

    // The sums of window row r.
    const int32_t* Row(int32_t r)
    {
        // A returned pointer stays valid as long as at most one other row is asked for. After rows
        // 0 and 1, a request for 1 marks the slot of 0 for reuse, so row 2 replaces row 0 and row
        // 1 survives.
        for (int slot = 0; slot < 2; ++slot)
            if (held[slot] == r)
            {
                // The other row goes first.
                next = slot ^ 1;
                return rows[slot].data();
            }
        const int slot = next;
        next ^= 1;
        held[slot] = r;
        int32_t* out = rows[slot].data();
        // The whole row is read because taps hold absolute source columns.
        const uint32_t* pixels = reader.Row(0, top + r, sourceWidth);
        if (paired)
        {
            for (int32_t j = 0; j < width; ++j)
            {
                leftPixels[size_t(j)] = pixels[across[size_t(j) * 2].from];
                rightPixels[size_t(j)] = pixels[across[size_t(j) * 2 + 1].from];
            }
            StretchRow::FilterPairs(out, width, leftPixels.data(), rightPixels.data(),
                                    leftWeights.data(), rightWeights.data(), width);
            return out;
        }
        std::fill(rows[slot].begin(), rows[slot].end(), 0);
        // Sums lie plane by plane, so the alpha of column j is at 3 * width + j.
        for (const Tap& tap : across)
            if (tap.to >= 1 && tap.to <= width)
                for (int k = 0; k < 4; ++k)
                    out[size_t(k) * size_t(width) + size_t(tap.to - 1)] +=
                        tap.weight * int32_t((pixels[tap.from] >> (8 * k)) & 0xFF);
        return out;
    }

private:
    SourcePixels reader;
    // Not copied: the list must outlive this object.
    const Taps& across;
    int32_t top;
    int32_t sourceWidth;
    int32_t width;
    std::vector<int32_t> rows[2];
    // Window row in each slot; -1 matches no row.
    int32_t held[2] = {-1, -1};
    int next = 0;
    bool paired = false;
    std::vector<uint32_t> leftPixels, rightPixels;
    std::vector<int32_t> leftWeights, rightWeights;
};

} // namespace

// Both outputs are written before the visibility test, so they are set even when the result is
// false, except for an empty dest, which returns before the divisions.
bool StretchBlit::Clip(const Rect& dest, const Rect& source, const Rect& clip, bool mirrored,
                       Rect& destOut, FRect& sourceOut)
{
    if (dest.width <= 0 || dest.height <= 0)
        return false;
    const Rect d = dest.Intersection(clip);
    const double fx = double(source.width) / dest.width;
    const double fy = double(source.height) / dest.height;
    // Mirrored, a cut at the destination's right side removes source columns on the left. Scaling
    // 20 columns from 0 onto 10 with the last 4 clipped gives x = 2 * 4 = 8 and a width of 12.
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
    // Positions are truncated, not rounded: from.x = 0 and a step of 0.5 give columns 0, 0, 1, 1.
    // The clamp keeps every read inside the source.
    double posX = from.x;
    for (int32_t j = 0; j < area.width; ++j, posX += stepX)
        columns[size_t(mirrored ? area.width - 1 - j : j)] =
            std::clamp(TruncateToInt32(posX), 0, maxX);

    std::vector<uint32_t> row(size_t(area.width));
    int32_t gathered = -1;
    double posY = from.y;
    for (int32_t i = 0; i < area.height; ++i, posY += stepY)
    {
        const int32_t sy = std::clamp(TruncateToInt32(posY), 0, maxY);
        // Enlarging repeats source rows, so a row is gathered again only when sy changes.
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
    const int32_t c = std::max(0, TruncateToInt32(std::floor(sx)));
    const int32_t e = std::max(0, TruncateToInt32(std::floor(sy)));
    // The window covers the source pixels the rectangle touches, cut to the image: sx = 2.5 and sw
    // = 3 give c = 2 and ceil(3.5) = 4 columns, 2 to 5.
    const int32_t columns = std::min(TruncateToInt32(std::ceil(sx - c + sw)), source.width - c);
    const int32_t rows = std::min(TruncateToInt32(std::ceil(sy - e + sh)), source.height - e);
    if (columns <= 0 || rows <= 0)
        return false;

    // The taps name destination column j cell j + 1 and destination row i row i + 1; the
    // cells beside those (0 and above dw) take taps that draw nothing.
    const Taps across = HorizontalTaps(sx, sw, dw, c, columns, source.width);
    const Taps down = VerticalTaps(sy, sh, dh, e, rows);

    // One destination row at a time, from the filtered window rows its taps name (which
    // lie next to each other in down).
    FilteredRows filtered(source, across, e, dw);
    uint32_t* pixels = dest.ArgbPixels();
    std::vector<int32_t> sums(size_t(dw) * 4);
    std::vector<const Tap*> taps;
    size_t next = 0;
    for (int32_t i = 0; i < dh; ++i)
    {
        taps.clear();
        // The cursor only moves forward; taps for row 0 are passed over without being kept.
        for (; next < down.size() && down[next].to <= i + 1; ++next)
            if (down[next].to == i + 1)
                taps.push_back(&down[next]);
        uint32_t* row = pixels + size_t(area.y + i) * size_t(dest.width) + size_t(area.x);
        if (taps.size() == 2)
        {
            // Kept both: the second row read never drops the first.
            const int32_t* first = filtered.Row(taps[0]->from);
            StretchRow::WritePair(row, first, taps[0]->weight, filtered.Row(taps[1]->from),
                                  taps[1]->weight, dw, dw);
            continue;
        }
        // Shrinking can give a row more than two taps, so they are summed one after another, each
        // used up before the next Row call.
        std::fill(sums.begin(), sums.end(), 0);
        for (const Tap* tap : taps)
            StretchRow::Accumulate(sums.data(), filtered.Row(tap->from), tap->weight, dw * 4);
        StretchRow::Write(row, sums.data(), dw, dw);
    }
    return true;
}

} // namespace Vorn
