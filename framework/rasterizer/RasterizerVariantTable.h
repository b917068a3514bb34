#pragma once

#include "framework/rasterizer/RasterPixelFormat.h"
#include "framework/rasterizer/SpanFiller.h"

#include <array>
#include <cstdint>

namespace Vorn
{

// The 128 span fillers, one per destination format and flag set: index = format
// base + 16 textured + 8 blend + 4 vertex colour + 2 global colour + 1 filter.
class RasterizerVariantTable
{
public:
    static constexpr int Size = 128;

    // Base of the format's group of 32: 0x888 32, 0x565 64, 0x555 96, anything
    // else (0x8888 included) 0.
    static int FormatBase(RasterPixelFormat format);
    static int Index(RasterPixelFormat format, const RasterFlags& flags);

    // Fills every entry; until then dispatching draws nothing.
    static void Init();
    static SpanFiller Entry(int index) { return entries[index]; }

    static void Dispatch(const RasterFlags& flags, const RasterTriangle& triangle, void* bits,
                         int pitch, const RasterTexture& texture, const RasterGlobalColor& colour,
                         RasterPixelFormat format);

private:
    static std::array<SpanFiller, Size> entries;
};

void DispatchTriangle(bool textured, bool vertexColour, bool globalColour, bool blend,
                      const RasterTriangle& triangle, void* bits, int pitch,
                      const RasterTexture& texture, const RasterGlobalColor& colour,
                      RasterPixelFormat format, bool filter);

} // namespace Vorn
