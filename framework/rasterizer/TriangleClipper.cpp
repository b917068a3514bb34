/*
 * Cuts a triangle down to a rectangle by passing its outline through four one-sided cuts: left,
 * right, top, then bottom. Each cut reads one null-terminated list and writes another, keeping
 * pointers to the inside vertices and adding a new vertex wherever an edge crosses the bound. The
 * result therefore mixes the caller's own vertices with entries of the clipper's pool, and stays
 * valid only while the former live and until the next triangle restarts the pool.
 */
#include "framework/rasterizer/TriangleClipper.h"

#include <cmath>
#include <cstdint>

namespace Vorn
{

int TriangleClipper::ClipTriangleToRect(const TexturedVertex& a, const TexturedVertex& b,
                                        const TexturedVertex& c, VertexList& out,
                                        const Bounds& bounds)
{
    used = 0;
    VertexList local;
    out[0] = &a;
    out[1] = &b;
    out[2] = &c;
    out[3] = nullptr;
    // The two lists swap roles at each cut, since a cut must not write the list it is reading; the
    // fourth cut thus ends in out. After an early return of 0, out holds a leftover list.
    if (ClipEdgeLeft(local, out, bounds.left) < 3)
        return 0;
    if (ClipEdgeRight(out, local, bounds.right) < 3)
        return 0;
    if (ClipEdgeTop(local, out, bounds.top) < 3)
        return 0;
    return ClipEdgeBottom(out, local, bounds.bottom);
}

template <typename IsOutside, typename LerpAt>
int TriangleClipper::ClipEdge(VertexList& out, const VertexList& in, IsOutside isOutside,
                              LerpAt lerp)
{
    int written = 0;
    for (int i = 0; in[i] != nullptr; ++i)
    {
        const TexturedVertex& cur = *in[i];
        // The last vertex pairs with the first, which closes the outline.
        const TexturedVertex& next = in[i + 1] != nullptr ? *in[i + 1] : *in[0];
        const bool curOut = isOutside(cur);
        const bool nextOut = isOutside(next);
        if (!curOut)
            out[written++] = &cur;
        // The outside end goes first, so triangles that walk a shared edge in opposite directions
        // compute the identical point. With a and c inside and b outside, the list becomes a, ab,
        // bc, c.
        if (curOut != nextOut)
            out[written++] = curOut ? &lerp(cur, next) : &lerp(next, cur);
    }
    out[written] = nullptr;
    return written;
}

// A coordinate that is not a number is never outside.
int TriangleClipper::ClipEdgeLeft(VertexList& out, const VertexList& in, float bound)
{
    return ClipEdge(
        out, in, [bound](const TexturedVertex& p) { return p.x < bound; },
        [this, bound](const TexturedVertex& o, const TexturedVertex& i) -> const TexturedVertex&
        { return LerpVertexAtX(o, i, bound); });
}

int TriangleClipper::ClipEdgeRight(VertexList& out, const VertexList& in, float bound)
{
    return ClipEdge(
        out, in, [bound](const TexturedVertex& p) { return p.x > bound; },
        [this, bound](const TexturedVertex& o, const TexturedVertex& i) -> const TexturedVertex&
        { return LerpVertexAtX(o, i, bound); });
}

int TriangleClipper::ClipEdgeTop(VertexList& out, const VertexList& in, float bound)
{
    return ClipEdge(
        out, in, [bound](const TexturedVertex& p) { return p.y < bound; },
        [this, bound](const TexturedVertex& o, const TexturedVertex& i) -> const TexturedVertex&
        { return LerpVertexAtY(o, i, bound); });
}

int TriangleClipper::ClipEdgeBottom(VertexList& out, const VertexList& in, float bound)
{
    return ClipEdge(
        out, in, [bound](const TexturedVertex& p) { return p.y > bound; },
        [this, bound](const TexturedVertex& o, const TexturedVertex& i) -> const TexturedVertex&
        { return LerpVertexAtY(o, i, bound); });
}

const TexturedVertex& TriangleClipper::LerpVertexAtX(const TexturedVertex& outside,
                                                     const TexturedVertex& inside, float x)
{
    // The ends lie on different sides of the bound, so they differ in x: from -2 to 6 with the
    // bound at 0, t is 2 / 8 = 0.25.
    const float t = (x - outside.x) / (inside.x - outside.x);
    return NewVertex() = Lerp(outside, inside, t);
}

const TexturedVertex& TriangleClipper::LerpVertexAtY(const TexturedVertex& outside,
                                                     const TexturedVertex& inside, float y)
{
    const float t = (y - outside.y) / (inside.y - outside.y);
    return NewVertex() = Lerp(outside, inside, t);
}

TexturedVertex& TriangleClipper::NewVertex()
{
    // Unchecked: a convex outline crosses a bound at most twice, so four cuts take at most 8
    // entries.
    return pool[used++];
}

TexturedVertex TriangleClipper::Lerp(const TexturedVertex& a, const TexturedVertex& b, float t)
{
    const auto lerp = [t](float from, float to) { return from + t * (to - from); };
    uint32_t color = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const float from = static_cast<float>((a.color >> shift) & 0xFF);
        const float to = static_cast<float>((b.color >> shift) & 0xFF);
        // From 255 to 0 at t = 0.25 this is 191.25, stored as 191.
        const float channel = lerp(from, to);
        // Truncated toward zero; a rounding step outside 0..255 is held at the ends.
        const uint32_t byte = channel >= 255.0f ? 255u : channel > 0.0f ? uint32_t(channel) : 0u;
        color |= byte << shift;
    }
    return {lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.u, b.u), lerp(a.v, b.v), color};
}

} // namespace Vorn
