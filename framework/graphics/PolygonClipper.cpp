/*
 * Clips a convex polygon one boundary at a time, each pass reading one vertex list and writing
 * another. A pass walks the edges starting with the one from the last vertex to the first, adds a
 * point where an edge crosses the bound and keeps the vertices inside. The rectangle and
 * unit-square clips chain four passes, an even number, so the result ends up in the caller's list.
 */
#include "framework/graphics/PolygonClipper.h"

namespace Vorn
{

namespace
{

uint32_t ClipChannel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// Expects t from 0 to 1: a channel going from 0 to 255 at t = 0.5 gives 127.5, stored as 127.
uint32_t MixColour(uint32_t a, uint32_t b, float t)
{
    uint32_t mixed = 0;
    for (const int shift : {0, 8, 16, 24})
    {
        const float ca = float(ClipChannel(a, shift));
        const float value = ca + t * (float(ClipChannel(b, shift)) - ca);
        mixed |= (uint32_t(int32_t(value)) & 0xFF) << shift;
    }
    return mixed;
}

// The two lists must be different vectors, since out is cleared first and previous points into in.
template <class Inside>
void ClipPass(const ScreenVertexList& in, int axis, float bound, ScreenVertexList& out,
              Inside inside)
{
    out.clear();
    if (in.size() < 2)
        return;
    const ScreenVertex* previous = &in.back();
    for (const ScreenVertex& current : in)
    {
        const float vp = PolygonClipper::Component(*previous, axis);
        const float vc = PolygonClipper::Component(current, axis);
        const bool previousIn = inside(vp);
        const bool currentIn = inside(vc);
        // One end is inside and the other is not, so vp and vc differ and the divisor is not zero.
        // The crossing goes in before current to keep the vertices in order round the polygon.
        if (previousIn != currentIn)
            out.push_back(
                PolygonClipper::Interpolate(*previous, current, (bound - vp) / (vc - vp)));
        if (currentIn)
            out.push_back(current);
        previous = &current;
    }
}

} // namespace

float PolygonClipper::Component(const ScreenVertex& vertex, int axis)
{
    switch (axis)
    {
    case X:
        return vertex.x;
    case Y:
        return vertex.y;
    case U:
        return vertex.u;
    case V:
        return vertex.v;
    default:
        return 0.0f;
    }
}

ScreenVertex PolygonClipper::Interpolate(const ScreenVertex& a, const ScreenVertex& b, float t)
{
    // What is not interpolated below, including a colour equal at both ends, comes from a.
    ScreenVertex result = a;
    result.x = a.x + t * (b.x - a.x);
    result.y = a.y + t * (b.y - a.y);
    result.u = a.u + t * (b.u - a.u);
    result.v = a.v + t * (b.v - a.v);
    if (a.color != b.color)
        result.color = MixColour(a.color, b.color, t);
    return result;
}

void PolygonClipper::ClipMin(const ScreenVertexList& in, int axis, float bound,
                             ScreenVertexList& out)
{
    ClipPass(in, axis, bound, out, [bound](float v) { return v >= bound; });
}

void PolygonClipper::ClipMax(const ScreenVertexList& in, int axis, float bound,
                             ScreenVertexList& out)
{
    ClipPass(in, axis, bound, out, [bound](float v) { return v < bound; });
}

void PolygonClipper::ClipToRect(const Rect& clip, ScreenVertexList& polygon)
{
    ScreenVertexList other;
    ClipMin(polygon, X, float(clip.x), other);
    ClipMin(other, Y, float(clip.y), polygon);
    ClipMax(polygon, X, float(clip.x + clip.width), other);
    ClipMax(other, Y, float(clip.y + clip.height), polygon);
}

void PolygonClipper::ClipToUnitSquare(ScreenVertexList& polygon)
{
    ScreenVertexList other;
    ClipMin(polygon, U, 0.0f, other);
    ClipMin(other, V, 0.0f, polygon);
    ClipMax(polygon, U, 1.0f, other);
    ClipMax(other, V, 1.0f, polygon);
}

} // namespace Vorn
