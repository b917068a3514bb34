#pragma once

#include "framework/rasterizer/TexturedVertex.h"

#include <array>

namespace Vorn
{

// Sutherland-Hodgman clipping of one triangle against four inclusive float bounds.
// The vertices that clipping creates come from the clipper's own pool, which
// starts over with every triangle; each clipper belongs to one drawing call, so
// calls on different threads never share it.
class TriangleClipper
{
public:
    static constexpr int Capacity = 64;
    // A null-terminated list of vertex references.
    using VertexList = std::array<const TexturedVertex*, Capacity>;

    struct Bounds
    {
        float left;
        float right;
        float top;
        float bottom;
    };

    // Returns the vertex count of the clipped polygon in out: 0, or 3 to 7.
    int ClipTriangleToRect(const TexturedVertex& a, const TexturedVertex& b,
                           const TexturedVertex& c, VertexList& out, const Bounds& bounds);

    int ClipEdgeLeft(VertexList& out, const VertexList& in, float bound);
    int ClipEdgeRight(VertexList& out, const VertexList& in, float bound);
    int ClipEdgeTop(VertexList& out, const VertexList& in, float bound);
    int ClipEdgeBottom(VertexList& out, const VertexList& in, float bound);

    // The point where the segment from outside to inside meets x (or y) = bound.
    const TexturedVertex& LerpVertexAtX(const TexturedVertex& outside, const TexturedVertex& inside,
                                        float x);
    const TexturedVertex& LerpVertexAtY(const TexturedVertex& outside, const TexturedVertex& inside,
                                        float y);

private:
    template <typename IsOutside, typename Lerp>
    int ClipEdge(VertexList& out, const VertexList& in, IsOutside isOutside, Lerp lerp);
    TexturedVertex& NewVertex();
    static TexturedVertex Lerp(const TexturedVertex& a, const TexturedVertex& b, float t);

    std::array<TexturedVertex, Capacity> pool{};
    int used = 0;
};

} // namespace Vorn
