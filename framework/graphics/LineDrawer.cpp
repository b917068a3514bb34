/*
 * Draws lines straight into a 32-bit pixel buffer, either stepped or smoothed. The two stepped
 * kinds share Walk, which picks the pixels and hands each to a callback that blends it, normally
 * or additively. The smooth kind splits each step between two neighbouring pixels through
 * PlotCoverage. Lines are not clipped beforehand: each pixel is tested with Inside just before it
 * is written, so endpoints may lie outside the image.
 */
#include "framework/graphics/LineDrawer.h"

#include "framework/core/Truncate.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/SaturationTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Vorn
{

namespace
{

uint32_t Clamped(int32_t v)
{
    return uint32_t(std::clamp(v, 0, 255));
}

} // namespace

LineDrawer::LineDrawer(uint32_t* pixels, int32_t width, int32_t height)
    : pixels(pixels), width(width), height(height)
{
}

bool LineDrawer::Inside(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < width && y < height;
}

// Does no check of its own, so callers test Inside first. Rows follow each other without padding,
// which makes the width the stride.
uint32_t& LineDrawer::At(int32_t x, int32_t y)
{
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

// Steps one pixel at a time along the longer axis and uses an error term to decide when to move
// along the other. From (0,0) to (2,4) the error starts at 0 and alternates with 4, plotting
// (0,0), (0,1), (1,2), (1,3) and (2,4). With exactStart the fraction cut from the start point also
// enters the error.
template <class Plot>
void LineDrawer::Walk(double x1, double y1, double x2, double y2, bool exactStart, Plot plot)
{
    const double minX = std::min(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxX = std::max(x1, x2);
    const double maxY = std::max(y1, y2);
    auto outside = [&](int32_t x, int32_t y)
    { return x < minX || y < minY || x > maxX || y > maxY; };
    if (std::fabs(x2 - x1) <= std::fabs(y2 - y1))
    {
        // Ordering the ends lets the loop count upward only; the sideways direction is kept in
        // step.
        if (y2 - y1 < 0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        double dx = x2 - x1;
        const double dy = y2 - y1;
        const int32_t step = dx < 0 ? -1 : 1;
        dx = std::fabs(dx);
        int32_t x = TruncateToInt32(x1);
        int32_t y = TruncateToInt32(y1);
        plot(x, y);
        const int32_t twoDx = TruncateToInt32(2 * dx);
        int32_t error = exactStart
                            ? TruncateToInt32((x1 - x) * twoDx + TruncateToInt32(2 * dx - dy))
                            : TruncateToInt32(2 * dx - dy);
        const int32_t move = TruncateToInt32(2 * (dx - dy));
        for (int32_t k = 1;; ++k)
        {
            // Computed from the start each time, so a fractional y1 keeps its effect on where the
            // line ends.
            y = TruncateToInt32(y1 + k);
            if (y > y2)
                break;
            if (error <= 0)
            {
                error += twoDx;
            }
            else
            {
                x += step;
                // Tested only after a sideways step. A vertical line at x = 2.5 plots column 2,
                // which is below minX, and is still drawn because it never steps sideways.
                if (outside(x, y))
                    break;
                error += move;
            }
            plot(x, y);
        }
    }
    else
    {
        // The same walk with the axes exchanged, for lines wider than they are tall.
        if (x2 - x1 < 0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const double dx = x2 - x1;
        double dy = y2 - y1;
        const int32_t step = dy < 0 ? -1 : 1;
        dy = std::fabs(dy);
        int32_t x = TruncateToInt32(x1);
        int32_t y = TruncateToInt32(y1);
        plot(x, y);
        const int32_t twoDy = TruncateToInt32(2 * dy);
        int32_t error = exactStart
                            ? TruncateToInt32((y1 - y) * twoDy + TruncateToInt32(2 * dy - dx))
                            : TruncateToInt32(2 * dy - dx);
        const int32_t move = TruncateToInt32(2 * (dy - dx));
        for (int32_t k = 1;; ++k)
        {
            x = TruncateToInt32(x1 + k);
            if (x > x2)
                break;
            if (error <= 0)
            {
                error += twoDy;
            }
            else
            {
                y += step;
                if (outside(x, y))
                    break;
                error += move;
            }
            plot(x, y);
        }
    }
}

void LineDrawer::SteppedNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    const uint32_t r = Clamped(color.red);
    const uint32_t g = Clamped(color.green);
    const uint32_t b = Clamped(color.blue);
    const uint32_t a = Clamped(color.alpha);
    if (a == 255)
    {
        // An opaque line overwrites the pixel, so its value is packed once. The rounding turns a
        // channel of 255 into 254.
        const uint32_t value =
            PixelBlend::Pack(255, (r * 255 + 127) >> 8, (g * 255 + 127) >> 8, (b * 255 + 127) >> 8);
        Walk(x1, y1, x2, y2, true,
             [&](int32_t x, int32_t y)
             {
                 if (Inside(x, y))
                     At(x, y) = value;
             });
        return;
    }
    // Weights the colour by alpha once per line: 200 at alpha 128 gives 100. A destination channel
    // of 100 then keeps (100 * 128 + 127) >> 8 = 50, for a total of 150. The two parts never add
    // up to more than 255, so Pack gets values in range.
    auto premultiplied = [a](uint32_t c) { return ((((c * a + 128) >> 8) * 255 + 127) >> 8); };
    const uint32_t pr = premultiplied(r);
    const uint32_t pg = premultiplied(g);
    const uint32_t pb = premultiplied(b);
    // Counted from 256 so that alpha 0 leaves the destination's colour channels exactly as they
    // were.
    const uint32_t keep = 256 - a;
    Walk(x1, y1, x2, y2, true,
         [&](int32_t x, int32_t y)
         {
             if (!Inside(x, y))
                 return;
             uint32_t& d = At(x, y);
             d = PixelBlend::Pack(255, pr + ((PixelBlend::Red(d) * keep + 127) >> 8),
                                  pg + ((PixelBlend::Green(d) * keep + 127) >> 8),
                                  pb + ((PixelBlend::Blue(d) * keep + 127) >> 8));
         });
}

void LineDrawer::SteppedAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    const uint8_t* sat = SaturationTable::Get();
    const uint32_t a = Clamped(color.alpha);
    const uint32_t r = a * Clamped(color.red) / 255;
    const uint32_t g = a * Clamped(color.green) / 255;
    const uint32_t b = a * Clamped(color.blue) / 255;
    Walk(x1, y1, x2, y2, false,
         [&](int32_t x, int32_t y)
         {
             if (!Inside(x, y))
                 return;
             uint32_t& d = At(x, y);
             // Both terms are at most 255, so the table is indexed from 0 to 510. A red of 200 at
             // alpha 128 adds 100.
             d = PixelBlend::Pack(255, sat[r + PixelBlend::Red(d)], sat[g + PixelBlend::Green(d)],
                                  sat[b + PixelBlend::Blue(d)]);
         });
}

void LineDrawer::PlotCoverage(int32_t x, int32_t y, uint32_t coverage, const Color& color)
{
    if (!Inside(x, y))
        return;
    const uint32_t alpha = Clamped(color.alpha);
    // Full alpha uses the coverage as it is, otherwise it is scaled down: alpha 128 with coverage
    // 200 gives (129 * 200) >> 8 = 100.
    const uint32_t a = alpha == 255 ? coverage : ((alpha + 1) * coverage) >> 8;
    const uint32_t source =
        PixelBlend::Pack(0, Clamped(color.red), Clamped(color.green), Clamped(color.blue));
    uint32_t& d = At(x, y);
    d = PixelBlend::OverExact(d, source, a);
}

// Keeps the position across the line as a 16-bit fraction, whose top eight bits are the share u
// given to the next pixel; the current one gets 255 - u. The end pixels are plotted singly,
// outside the loops.
void LineDrawer::Smooth(double x1, double y1, double x2, double y2, const Color& color)
{
    if (TruncateToInt32(y2) < TruncateToInt32(y1))
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int32_t xsI = TruncateToInt32(x1);
    const int32_t ysI = TruncateToInt32(y1);
    const int32_t xeI = TruncateToInt32(x2);
    const int32_t yeI = TruncateToInt32(y2);
    const int32_t dir = xeI >= xsI ? 1 : -1;
    // Horizontal extent measured in the direction of travel, so the steps below need no separate
    // sign for lines going left.
    const double w = dir > 0 ? x2 - x1 : x1 - x2;

    // The start fraction is the product of both cut-off parts: 0 for whole coordinates, 16384 and
    // so u = 64 when both are one half.
    int32_t fraction = TruncateToInt32(std::fabs(y1 - ysI) * std::fabs(x1 - xsI) * 65536);
    uint32_t u = uint32_t(fraction >> 8) & 255;
    PlotCoverage(xsI, ysI, 255 - u, color);

    int32_t x = xsI;
    int32_t y = ysI;
    if (std::abs(xeI - xsI) < yeI - ysI)
    {
        // Sideways movement per row. For 2 across and 4 down it is 32768: row 1 splits the colour
        // 127 to 128, row 2 carries into the next column and is covered fully.
        const int32_t step = TruncateToInt32(w / (y2 - y1) * 65536);
        for (int32_t row = 1; row < yeI - ysI; ++row)
        {
            fraction += step;
            if (fraction >= 65536)
            {
                x += dir;
                // The whole pixel has gone into x, so only the part below it is kept.
                fraction &= 0xFFFF;
            }
            ++y;
            u = uint32_t(fraction >> 8) & 255;
            PlotCoverage(x, y, 255 - u, color);
            PlotCoverage(x + dir, y, u, color);
        }
    }
    else
    {
        // Exact diagonals come here too: a step of 65536 carries in each column, so from whole
        // coordinates u stays 0 and the line is not blurred.
        const int32_t step = TruncateToInt32((y2 - y1) / w * 65536);
        const int32_t columns = std::abs(xeI - xsI);
        for (int32_t column = 1; column < columns; ++column)
        {
            fraction += step;
            if (fraction >= 65536)
            {
                ++y;
                fraction &= 0xFFFF;
            }
            x += dir;
            u = uint32_t(fraction >> 8) & 255;
            PlotCoverage(x, y, 255 - u, color);
            PlotCoverage(x, y + 1, u, color);
        }
    }
    // Reuses the share of the last step, or of the start pixel when the loop did not run.
    PlotCoverage(xeI, yeI, 255 - u, color);
}

} // namespace Vorn
