#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/rasterizer/RasterPixelFormat.h"
#include "framework/rasterizer/TexturedVertex.h"

namespace Vorn
{

class MemoryImage;

// Draws count - 2 triangles taken as a strip, each clipped to clip (which lies inside
// the destination). texture may be null for untextured drawing; bits points at the
// destination's first pixel, pitch is in bytes.
void RasterizeTriangleStrip(const Rect& clip, const Color& color, const TexturedVertex* vertices,
                            int count, MemoryImage* texture, void* bits, int pitch,
                            RasterPixelFormat format, bool filter, bool vertexColour);

// Draws count separate triangles (three vertices each) moved by (tx, ty), one strip call
// per triangle, with vertex colours on for a triangle when any of its colours is not 0.
void RasterizeTriangles(const Rect& clip, const Color& color, const TexturedVertex* triangles,
                        int count, float tx, float ty, MemoryImage* texture, void* bits, int pitch,
                        RasterPixelFormat format, bool filter);

} // namespace Vorn
