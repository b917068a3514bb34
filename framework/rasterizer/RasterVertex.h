#pragma once

#include <array>
#include <cstdint>

namespace Vorn
{

// A triangle corner as the span fillers read it: 16.16 fixed point throughout.
// The colour channels hold whole values 0..255 at a vertex; u and v are in texels.
struct RasterVertex
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t alpha = 0;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    int32_t u = 0;
    int32_t v = 0;
};

// Field positions, for fillers that step a run of fields side by side.
enum RasterVertexField : int
{
    FieldX,
    FieldY,
    FieldAlpha,
    FieldRed,
    FieldGreen,
    FieldBlue,
    FieldU,
    FieldV,
    FieldCount
};

inline int32_t GetField(const RasterVertex& vertex, int field)
{
    const std::array<int32_t, FieldCount> fields{vertex.x,   vertex.y,     vertex.alpha,
                                                 vertex.red, vertex.green, vertex.blue,
                                                 vertex.u,   vertex.v};
    return fields[field];
}

using RasterTriangle = std::array<const RasterVertex*, 3>;

} // namespace Vorn
