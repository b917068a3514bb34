#pragma once

#include "framework/core/Rect.h"
#include "platform/device3d/Device3D.h"

#include <vector>

namespace Vorn
{

// A pre-transformed vertex of the 3-D path: position, colour and texture coordinates.
using ScreenVertex = Platform::Vertex3D;
using ScreenVertexList = std::vector<ScreenVertex>;

// Sutherland-Hodgman clipping of convex polygons of screen vertices, against a rectangle
// in screen space or against the unit square in texture space.
class PolygonClipper
{
public:
    enum Axis
    {
        X = 0,
        Y = 1,
        Z = 2,
        U = 3,
        V = 4,
    };

    static float Component(const ScreenVertex& vertex, int axis);
    // a + t (b - a) for position and texture coordinates; colours only when they differ,
    // each channel truncated toward zero.
    static ScreenVertex Interpolate(const ScreenVertex& a, const ScreenVertex& b, float t);

    // Keeps what lies at x >= clip x, y >= clip y, x < clip right and y < clip bottom.
    static void ClipToRect(const Rect& clip, ScreenVertexList& polygon);
    // Keeps what lies at u >= 0, v >= 0, u < 1 and v < 1.
    static void ClipToUnitSquare(ScreenVertexList& polygon);

    // One half-plane pass: v >= bound (minimum) or v < bound (maximum). A list of fewer
    // than 2 vertices gives nothing.
    static void ClipMin(const ScreenVertexList& in, int axis, float bound, ScreenVertexList& out);
    static void ClipMax(const ScreenVertexList& in, int axis, float bound, ScreenVertexList& out);
};

} // namespace Vorn
