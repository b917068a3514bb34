/*
 * Fills rectangles and draws plain or smooth lines straight into 16- or 32-bit surface memory;
 * other depths draw nothing. Colours are first clamped into Channels, then turned once per call
 * into values placed by the surface's channel masks, so the pixel loops only weigh and add. Fills
 * clip their rectangle beforehand, while lines test each pixel as it is plotted. Fills, plain
 * lines and smooth lines each round in their own way, so their formulas cannot be exchanged
 * without changing pixels.
 */
#include "framework/graphics/SurfaceFiller.h"

#include "framework/core/Truncate.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

// Holds the colour clamped to 0..255, in the order red, green, blue that the surface's mask, shift
// and saturate arrays have to share. The clamp keeps the fixed-point products and the table
// indices below in range: 300 becomes 255 and -5 becomes 0.
struct Channels
{
    uint32_t c[3];
    uint32_t alpha;

    explicit Channels(const Color& color)
        : c{uint32_t(std::clamp(color.red, 0, 255)), uint32_t(std::clamp(color.green, 0, 255)),
            uint32_t(std::clamp(color.blue, 0, 255))},
          alpha(uint32_t(std::clamp(color.alpha, 0, 255)))
    {
    }
};

Rect Clipped(const SurfaceTarget& t, const Rect& r)
{
    const Rect inside = r.Intersection(Rect(0, 0, t.width, t.height));
    // A rectangle that misses the surface becomes a default Rect, so no negative size from
    // Intersection is passed on.
    return (inside.width > 0 && inside.height > 0) ? inside : Rect();
}

// The per-channel terms that an additive pixel adds, in channel units.
struct AdditiveTerms
{
    uint32_t s[3];

    AdditiveTerms(const SurfaceTarget& t, const Channels& ch)
    {
        // Alpha is applied first, then the value is cut to the channel's width: alpha 128 and
        // colour 200 give 100, and in a five-bit channel 100 >> 3 = 12. The clamp keeps the shift
        // within 0..8; a channel of no bits adds 0.
        for (int k = 0; k < 3; ++k)
            s[k] = (ch.alpha * ch.c[k] / 255) >> (8 - std::clamp(t.channelBits[k], 0, 8));
    }

    // The table index is the old channel value plus the term, up to 62 for five bits, so each
    // table has to reach twice its channel's maximum. Bits outside the three masks come out as 0.
    uint32_t Apply(const SurfaceTarget& t, uint32_t d) const
    {
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k)
            out |= uint32_t(t.saturate[k][((d & t.mask[k]) >> t.shift[k]) + s[k]]) << t.shift[k];
        return out;
    }
};

uint32_t Opaque(const SurfaceTarget& t, const Channels& ch)
{
    uint32_t v = 0;
    // Adding 1 lets 255 reach the full mask: 256 * m >> 8 is m. In a five-bit channel 128 gives
    // 129 * 31 / 256 = 15, and the final mask drops the fraction that falls below the channel.
    for (int k = 0; k < 3; ++k)
        v |= (((ch.c[k] + 1) * t.mask[k]) >> 8) & t.mask[k];
    return v;
}

// Full alpha stores one constant value; otherwise the weighted source is worked out once and each
// pixel adds its own share, weighted 256 - alpha.
template <class T> void FillNormalT(const SurfaceTarget& t, const Rect& r, const Channels& ch)
{
    constexpr bool wide = sizeof(T) == 4;
    if (ch.alpha == 255)
    {
        const uint32_t v = Opaque(t, ch);
        for (int32_t y = r.y; y < r.y + r.height; ++y)
            std::fill_n(t.Row<T>(y) + r.x, r.width, T(v));
        return;
    }
    const uint32_t round = wide ? 127 : 128;
    uint32_t source = 0;
    for (int k = 0; k < 3; ++k)
        source += (((((ch.alpha * ch.c[k] + round) >> 8) + 1) * t.mask[k]) >> 8) & t.mask[k];
    source = T(source);
    const uint32_t inv = 256 - ch.alpha;
    for (int32_t y = r.y; y < r.y + r.height; ++y)
    {
        T* row = t.Row<T>(y) + r.x;
        for (int32_t i = 0; i < r.width; ++i)
        {
            const uint32_t d = row[i];
            uint32_t out = source;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t m = t.mask[k];
                // The rounding differs by depth to keep channels from carrying into each other. In
                // 32 bits, white at alpha 127 over white gives 127 + 128 = 255; adding m here as
                // well would give 129, and 256 would spill into the next channel.
                out += ((((d & m) * inv) + (wide ? 0 : m)) >> 8) & m;
            }
            row[i] = T(out);
        }
    }
}

template <class T> void FillAdditiveT(const SurfaceTarget& t, const Rect& r, const Channels& ch)
{
    const AdditiveTerms terms(t, ch);
    for (int32_t y = r.y; y < r.y + r.height; ++y)
    {
        T* row = t.Row<T>(y) + r.x;
        for (int32_t i = 0; i < r.width; ++i)
            row[i] = T(terms.Apply(t, row[i]));
    }
}

// One pixel of a plain line.
template <class T> class LinePixel
{
public:
    LinePixel(const SurfaceTarget& t, const Channels& ch, bool additive)
        : t(t), additive(additive), alpha(ch.alpha), terms(t, ch)
    {
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t m = t.mask[k];
            // Rounds by half a mask and without the + 1 of Opaque, so 255 in a five-bit channel
            // gives 30 here and 31 in a fill.
            solid |= ((ch.c[k] * m + (m >> 1)) >> 8) & m;
            source += ((((ch.alpha * ch.c[k] + 128) >> 8) * m + (m >> 1)) >> 8) & m;
        }
        source = T(source);
    }

    void Plot(int32_t x, int32_t y) const
    {
        // Lines are not clipped beforehand, so this test is what keeps writes inside the surface.
        if (!t.Inside(x, y))
            return;
        T& d = t.Row<T>(y)[x];
        // Additive comes before the alpha test because alpha is already contained in the terms.
        if (additive)
        {
            d = T(terms.Apply(t, d));
        }
        else if (alpha == 255)
        {
            d = T(solid);
        }
        else
        {
            const uint32_t inv = 256 - alpha;
            uint32_t out = source;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t m = t.mask[k];
                out += ((((uint32_t(d) & m) * inv) + (m >> 1)) >> 8) & m;
            }
            d = T(out);
        }
    }

private:
    // Held by reference, so the pixel object must not outlive the surface description.
    const SurfaceTarget& t;
    bool additive;
    uint32_t alpha;
    AdditiveTerms terms;
    uint32_t solid = 0;
    uint32_t source = 0;
};

// Steps one pixel at a time along the longer axis, with an integer error term deciding when the
// shorter axis moves. From (0, 0) to (4, 2), inc is 4, incStep -4 and e starts at 0, which plots
// (0,0), (1,0), (2,1), (3,1) and (4,2).
template <class T>
void LineT(const SurfaceTarget& t, double x1, double y1, double x2, double y2, const Channels& ch,
           bool additive)
{
    const LinePixel<T> pixel(t, ch, additive);
    const double minX = std::min(x1, x2);
    const double maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxY = std::max(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    const bool xMajor = std::fabs(dx) > std::fabs(dy);
    double sx = x1;
    double sy = y1;
    double ex = x2;
    double ey = y2;
    // The ends are swapped so that the longer axis always counts upwards; both deltas change sign
    // with them, and step then follows the new direction.
    if ((xMajor ? dx : dy) < 0)
    {
        std::swap(sx, ex);
        std::swap(sy, ey);
        dx = -dx;
        dy = -dy;
    }
    const double minorDelta = xMajor ? dy : dx;
    const int32_t step = minorDelta >= 0 ? 1 : -1;
    const double dMinor = std::fabs(minorDelta);
    const double dMajor = xMajor ? dx : dy;
    const double startMinor = xMajor ? sy : sx;
    const double startMajor = xMajor ? sx : sy;
    const double endMajor = xMajor ? ex : ey;
    pixel.Plot(TruncateToInt32(sx), TruncateToInt32(sy));
    const int32_t inc = TruncateToInt32(2 * dMinor);
    const int32_t incStep = TruncateToInt32((dMinor - dMajor) * 2);
    // The fraction of the starting position enters the error, so a line starting at 0.9 moves to
    // the next row or column sooner than one starting at 0.1.
    int32_t e = TruncateToInt32((startMinor - TruncateToInt32(startMinor)) * inc +
                                TruncateToInt32(2 * dMinor - dMajor));
    int32_t minor = TruncateToInt32(startMinor);
    // The start pixel is already plotted, so the loop begins one further on. The 64-bit counter
    // can step past the largest int32_t without overflowing.
    for (int64_t m = TruncateToInt32(startMajor + 1.0); double(m) <= endMajor; ++m)
    {
        const int32_t major = int32_t(m);
        if (e > 0)
        {
            minor += step;
            e += incStep;
            const double px = xMajor ? major : minor;
            const double py = xMajor ? minor : major;
            // Truncation can carry the shorter axis beyond the fractional ends, and the line stops
            // there: going from y = 2.5 up to 0.5 it may reach 1 but not 0.
            if (px < minX || px > maxX || py < minY || py > maxY)
                return;
        }
        else
        {
            e += inc;
        }
        if (xMajor)
            pixel.Plot(major, minor);
        else
            pixel.Plot(minor, major);
    }
}

// Coverage blending of the smooth line.
template <class T> class SmoothPixel
{
public:
    SmoothPixel(const SurfaceTarget& t, const Channels& ch) : t(t), alpha(ch.alpha)
    {
        for (int k = 0; k < 3; ++k)
            color |= ((ch.c[k] * t.mask[k]) >> 8) & t.mask[k];
        spreadMask = t.SpreadMask();
        // The colour is copied into both halves and masked, so that each channel keeps free bits
        // above it. All three can then be multiplied by a five-bit weight at once; a spread mask
        // of 0 selects the per-channel path in Plot.
        spreadColor = ((color << 16) | color) & spreadMask;
    }

    // Blends the line colour in with coverage w of 0..255, scaled down by alpha first: w = 200 at
    // alpha 127 becomes 200 * 128 >> 8 = 100.
    void Plot(int32_t x, int32_t y, uint32_t w) const
    {
        if (!t.Inside(x, y))
            return;
        T& d = t.Row<T>(y)[x];
        if (sizeof(T) == 4)
        {
            if (alpha < 255)
                w = (w * (alpha + 1)) >> 8;
            const uint32_t k = 256 - w;
            const uint32_t dv = d;
            // Red and blue share one product because the weights add up to 256, so blue stays
            // below bit 16. This path uses fixed eight-bit channels rather than t.mask and clears
            // the top byte.
            const uint32_t rb = (((dv & 0xFF00FF) * k + (color & 0xFF00FF) * w) >> 8) & 0xFF00FF;
            const uint32_t g = (((dv & 0xFF00) * k + (color & 0xFF00) * w) >> 8) & 0xFF00;
            d = T(rb | g);
            return;
        }
        if (spreadMask != 0)
        {
            uint32_t colourWeight = w >> 3;
            uint32_t pixelWeight = (256 - w) >> 3;
            if (alpha < 255)
            {
                // The shift by 11 joins the 8 of the alpha scaling and the 3 that brings the
                // weight down to five bits. The two weights add up to at most 32, so no channel
                // overflows.
                colourWeight = (w * (alpha + 1)) >> 11;
                pixelWeight = (256 - ((w * (alpha + 1)) >> 8)) >> 3;
            }
            const uint32_t dv = ((uint32_t(d) << 16) | d) & spreadMask;
            const uint32_t r = (((colourWeight * spreadColor) >> 5) & spreadMask) +
                               (((dv * pixelWeight) >> 5) & spreadMask);
            // Folds the upper half back onto the lower one; the cast drops what remains above 16
            // bits.
            d = T(r | (r >> 16));
            return;
        }
        if (alpha < 255)
            w = (w * (alpha + 1)) >> 8;
        uint32_t out = 0;
        for (int k = 0; k < 3; ++k)
        {
            const uint32_t m = t.mask[k];
            out |= ((((uint32_t(d) & m) * (256 - w)) + (color & m) * w) >> 8) & m;
        }
        d = T(out);
    }

private:
    const SurfaceTarget& t;
    uint32_t alpha;
    uint32_t color = 0;
    uint32_t spreadMask = 0;
    uint32_t spreadColor = 0;
};

// Walks the longer axis and splits each step between two neighbouring pixels by a 16-bit fraction.
// From (0, 0) to (1, 4) the increment is 16384, so the row y = 1 gets 255 - 64 = 191 at x = 0 and
// 64 at x = 1.
template <class T>
void SmoothLineT(const SurfaceTarget& t, double x1, double y1, double x2, double y2,
                 const Channels& ch)
{
    const SmoothPixel<T> pixel(t, ch);
    int32_t X1 = TruncateToInt32(x1);
    int32_t Y1 = TruncateToInt32(y1);
    int32_t X2 = TruncateToInt32(x2);
    int32_t Y2 = TruncateToInt32(y2);
    // The ends are ordered by truncated y, so y only ever grows and just x needs a step direction.
    // The fractional ends are swapped too, as the slope is taken from them.
    if (Y2 < Y1)
    {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int32_t dx = X2 - X1;
    const int32_t dy = Y2 - Y1;
    double fdx = x2 - x1;
    const double fdy = y2 - y1;
    int32_t xStep = 1;
    if (dx < 0)
    {
        xStep = -1;
        dx = -dx;
        fdx = -fdx;
    }
    uint32_t acc = uint32_t(std::lround(std::fabs(x1 - X1) * std::fabs(y1 - Y1) * 65536.0));
    // Captures acc by reference, so each call sees the current fraction; its high byte is the
    // share that goes to the neighbour.
    auto coverage = [&acc]() { return 255 - ((acc >> 8) & 255); };
    int32_t x = X1;
    int32_t y = Y1;
    pixel.Plot(x, y, coverage());
    if (dx < dy)
    {
        // dy is above dx and so above 0 here, which makes fdy positive and the division valid.
        const uint32_t increment = uint32_t(std::lround(65536.0 * fdx / fdy));
        for (int32_t i = 0; i < dy - 1; ++i)
        {
            acc += increment;
            // A carry out of 16 bits means the line has crossed into the next column; the kept low
            // bits are its position within it.
            if (acc > 0xFFFF)
            {
                acc &= 0xFFFF;
                x += xStep;
            }
            ++y;
            const uint32_t w = coverage();
            pixel.Plot(x, y, w);
            pixel.Plot(x + xStep, y, 255 - w);
        }
    }
    else if (dx > 0)
    {
        // The dx > 0 test protects this division; a line whose ends truncate to the same pixel
        // takes neither loop. Exact diagonals come here.
        const uint32_t increment = uint32_t(std::lround(65536.0 * fdy / fdx));
        for (int32_t i = 0; i < dx - 1; ++i)
        {
            acc += increment;
            if (acc > 0xFFFF)
            {
                acc &= 0xFFFF;
                ++y;
            }
            x += xStep;
            const uint32_t w = coverage();
            pixel.Plot(x, y, w);
            pixel.Plot(x, y + 1, 255 - w);
        }
    }
    // Both loops stop one step short, leaving the end pixel to be plotted here.
    pixel.Plot(X2, Y2, coverage());
}

} // namespace

void SurfaceFiller::FillNormal(const SurfaceTarget& target, const Rect& rect, const Color& color)
{
    const Rect r = Clipped(target, rect);
    if (target.bitCount == 16)
        FillNormalT<uint16_t>(target, r, Channels(color));
    else if (target.bitCount == 32)
        FillNormalT<uint32_t>(target, r, Channels(color));
}

// Gives the value a FillNormal at full alpha would store; the colour's own alpha plays no part.
uint32_t SurfaceFiller::OpaqueValue(const SurfaceTarget& target, const Color& color)
{
    return Opaque(target, Channels(color));
}

void SurfaceFiller::FillAdditive(const SurfaceTarget& target, const Rect& rect, const Color& color)
{
    const Rect r = Clipped(target, rect);
    if (target.bitCount == 16)
        FillAdditiveT<uint16_t>(target, r, Channels(color));
    else if (target.bitCount == 32)
        FillAdditiveT<uint32_t>(target, r, Channels(color));
}

// The ends are passed on unclipped, so a line reaching far outside the surface still costs its
// full length in steps.
void SurfaceFiller::Line(const SurfaceTarget& target, double x1, double y1, double x2, double y2,
                         const Color& color, bool additive)
{
    if (target.bitCount == 16)
        LineT<uint16_t>(target, x1, y1, x2, y2, Channels(color), additive);
    else if (target.bitCount == 32)
        LineT<uint32_t>(target, x1, y1, x2, y2, Channels(color), additive);
}

void SurfaceFiller::SmoothLine(const SurfaceTarget& target, double x1, double y1, double x2,
                               double y2, const Color& color)
{
    if (target.bitCount == 16)
        SmoothLineT<uint16_t>(target, x1, y1, x2, y2, Channels(color));
    else if (target.bitCount == 32)
        SmoothLineT<uint32_t>(target, x1, y1, x2, y2, Channels(color));
}

} // namespace Vorn
