#include "framework/rasterizer/Rasterizer.h"

namespace Vorn
{

// Placeholder until the span fillers land: draws nothing.
void InitRasterizerTable() {}

void RasterizeTriangleStrip(const Rect&, const Color&, const TexturedVertex*, int, MemoryImage*,
                            void*, int, RasterPixelFormat, bool, bool)
{
}

} // namespace Vorn
