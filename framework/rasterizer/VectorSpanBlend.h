#pragma once

#include "framework/rasterizer/RasterGlobalColor.h"
#include "framework/rasterizer/RasterPixelFormat.h"
#include "framework/rasterizer/RasterTexture.h"

#include <cstdint>

namespace Vorn
{

// The blended textured span fillers eight or sixteen pixels at a time: texel fetch,
// modulation and the blend into the destination, bit for bit the same as the plain
// members. They run where VectorTexelFetch is available, the sixteen-wide form where
// its wide form is.
class VectorSpanBlend
{
public:
    // Where a span starts and what each pixel adds: the texture coordinates and, for the
    // vertex-coloured members, the colour accumulators alpha, red, green and blue
    // (16.16, as the span walker carries them).
    struct Span
    {
        int32_t u = 0;
        int32_t v = 0;
        int32_t du = 0;
        int32_t dv = 0;
        int32_t colour[4] = {};
        int32_t colourStep[4] = {};
    };

    // Draws whole groups of the count pixels from the first on and returns how many it
    // drew: none without the vector unit.
    template <RasterPixelFormat Format, bool VertexColour, bool GlobalColour, bool Filter>
    static int64_t Run(const RasterTexture& texture, const RasterGlobalColor& colour,
                       const Span& span, int64_t count, void* pixels);
};

} // namespace Vorn
