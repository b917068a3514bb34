#pragma once

#include "framework/rasterizer/FixedPoint.h"
#include "framework/rasterizer/RasterVertex.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace Vorn
{

// The scan converter every span filler shares: sorts the triangle by y, steps its
// edges row by row and walks each span left to right, carrying Count attributes
// (the RasterVertex fields from First on) to every pixel. A pixel is drawn when its
// sample point lies on or right of the left edge and left of the right edge, on or
// below the top and above the bottom. Spans are clamped to the triangle's own
// x range, so a sliver whose gradients overflow still stays inside it.
template <int First, int Count, typename Pixel> class TriangleWalker
{
public:
    using Attributes = std::array<int32_t, Count>;

    // op.Span(Pixel* first, int64_t count, Attributes& values, const Attributes& steps)
    // draws each span, adding steps to values after every pixel.
    template <typename PixelOp>
    static void Walk(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     void* bits, int pitch, PixelOp&& op)
    {
        using namespace FixedPoint;

        const RasterVertex* s = &a;
        const RasterVertex* m = &b;
        const RasterVertex* e = &c;
        // Stable sort of three by y.
        if (m->y < s->y)
            std::swap(s, m);
        if (e->y < m->y)
        {
            std::swap(m, e);
            if (m->y < s->y)
                std::swap(s, m);
        }

        const int32_t yTop = CeilToInt(s->y);
        const int32_t yMid = CeilToInt(m->y);
        const int32_t yBot = CeilToInt(e->y);
        if (yTop == yBot)
            return;

        const int64_t r = Reciprocal(int64_t{e->y} - s->y);
        const int32_t dX = Gradient(int64_t{e->x} - s->x, r);
        Attributes dC;
        for (int k = 0; k < Count; ++k)
            dC[k] = Gradient(Sub(GetField(*e, First + k), GetField(*s, First + k)), r);

        const int32_t midRise = Sub(m->y, s->y);
        const int32_t xLongAtMid = Add(s->x, Step(dX, midRise));
        if (xLongAtMid == m->x)
            return;

        const int32_t d = Wrap(int64_t{yTop} * One - s->y);
        Edge longEdge{Add(s->x, Step(dX, d)), dX};
        Attributes cLong;
        for (int k = 0; k < Count; ++k)
            cLong[k] = Add(GetField(*s, First + k), Step(dC[k], d));

        const int64_t rw = Reciprocal(int64_t{m->x} - xLongAtMid);
        Attributes hC;
        for (int k = 0; k < Count; ++k)
        {
            const int64_t p = (int64_t{dC[k]} * midRise) >> 16;
            hC[k] = Gradient(int64_t{GetField(*m, First + k)} - p - GetField(*s, First + k), rw);
        }

        Span span{};
        span.longIsLeft = m->x > xLongAtMid;
        span.xMin = Ceil(std::min({a.x, b.x, c.x}));
        span.xMax = Ceil(std::max({a.x, b.x, c.x}));
        span.stride = static_cast<ptrdiff_t>(pitch / static_cast<int>(sizeof(Pixel)));
        span.row = static_cast<Pixel*>(bits) + static_cast<ptrdiff_t>(yTop) * span.stride;

        if (yMid != yTop)
        {
            const int32_t dXs = Gradient(int64_t{m->x} - s->x, Reciprocal(int64_t{midRise}));
            Edge shortEdge{Add(s->x, Step(dXs, d)), dXs};
            span.Rows(yMid - yTop, longEdge, shortEdge, cLong, dC, hC, op);
        }
        if (yBot != yMid)
        {
            const int32_t dXs = Gradient(int64_t{e->x} - m->x, Reciprocal(int64_t{e->y} - m->y));
            const int32_t d2 = Wrap(int64_t{yMid} * One - m->y);
            Edge shortEdge{Add(m->x, Step(dXs, d2)), dXs};
            span.Rows(yBot - yMid, longEdge, shortEdge, cLong, dC, hC, op);
        }
    }

private:
    struct Edge
    {
        int32_t x;
        int32_t dx;
    };

    struct Span
    {
        bool longIsLeft;
        int32_t xMin;
        int32_t xMax;
        ptrdiff_t stride;
        Pixel* row;

        template <typename PixelOp>
        void Rows(int32_t rows, Edge& longEdge, Edge& shortEdge, Attributes& cLong,
                  const Attributes& dC, const Attributes& hC, PixelOp& op)
        {
            using namespace FixedPoint;
            for (; rows > 0; --rows)
            {
                const int32_t left = longIsLeft ? longEdge.x : shortEdge.x;
                const int32_t right = longIsLeft ? shortEdge.x : longEdge.x;
                const int32_t xStart = std::max(Ceil(left), xMin);
                const int32_t xEnd = std::min(Ceil(right), xMax);
                if (xEnd > xStart)
                    Pixels(xStart, (int64_t{xEnd} - xStart) >> 16, longEdge.x, cLong, hC, op);
                longEdge.x = Add(longEdge.x, longEdge.dx);
                shortEdge.x = Add(shortEdge.x, shortEdge.dx);
                for (int k = 0; k < Count; ++k)
                    cLong[k] = Add(cLong[k], dC[k]);
                row += stride;
            }
        }

        template <typename PixelOp>
        void Pixels(int32_t xStart, int64_t count, int32_t xLong, const Attributes& cLong,
                    const Attributes& hC, PixelOp& op)
        {
            using namespace FixedPoint;
            const int32_t distance = Sub(xStart, xLong);
            Attributes value;
            for (int k = 0; k < Count; ++k)
                value[k] = Add(cLong[k], Step(hC[k], distance));
            op.Span(row + (xStart >> 16), count, value, hC);
        }
    };
};

} // namespace Vorn
