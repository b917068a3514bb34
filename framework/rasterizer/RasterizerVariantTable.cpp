/*
 * Picks the span filler for a triangle by table lookup, so that format and flags are decided once
 * per triangle and not per pixel. The table is generated at compile time by decoding each index
 * back into a format and flags, the reverse of what Index does at run time. Init has to run before
 * the first Dispatch for anything to be drawn.
 */
#include "framework/rasterizer/RasterizerVariantTable.h"

#include "framework/rasterizer/Rasterizer.h"

#include <utility>

namespace Vorn
{

// Null until Init has run; Dispatch tests for that and skips the triangle.
std::array<SpanFiller, RasterizerVariantTable::Size> RasterizerVariantTable::entries{};

namespace
{

// The order has to match FormatBase: the group at base 32 * n is instantiated with the format at
// position n.
constexpr RasterPixelFormat GroupFormats[] = {RasterPixelFormat::Argb8888,
                                              RasterPixelFormat::Rgb888, RasterPixelFormat::Rgb565,
                                              RasterPixelFormat::Rgb555};

// The member at one index. Untextured entries ignore blend and filter, the
// untextured ones without vertex colour draw nothing, and the opaque textured
// entries 16 and 17 are the same for both 32-bit formats.
template <int Index> constexpr SpanFiller MemberAt()
{
    constexpr int position = Index % 32;
    constexpr bool textured = position & 16, blend = position & 8, vertexColour = position & 4,
                   globalColour = position & 2, filter = position & 1;
    constexpr RasterPixelFormat format = GroupFormats[Index / 32];

    // The branches depend on their order. Once the untextured cases are gone, position <= 17 can
    // only mean 16 or 17, the textured entries with no flag but the filter. Those only pack opaque
    // colours, which both 32-bit formats do alike.
    if constexpr (!textured && !vertexColour)
        return &FillNothing;
    else if constexpr (!textured)
        return &SpanFillerMember<format, false, false, true, globalColour, false>::Fill;
    else if constexpr (format == RasterPixelFormat::Rgb888 && position <= 17)
        return &SpanFillerMember<RasterPixelFormat::Argb8888, true, false, false, false,
                                 filter>::Fill;
    else
        return &SpanFillerMember<format, true, blend, vertexColour, globalColour, filter>::Fill;
}

template <int... Index>
constexpr std::array<SpanFiller, sizeof...(Index)> MakeMembers(std::integer_sequence<int, Index...>)
{
    return {MemberAt<Index>()...};
}

} // namespace

int RasterizerVariantTable::FormatBase(RasterPixelFormat format)
{
    switch (format)
    {
    case RasterPixelFormat::Rgb888:
        return 32;
    case RasterPixelFormat::Rgb565:
        return 64;
    case RasterPixelFormat::Rgb555:
        return 96;
    default:
        return 0;
    }
}

// A textured, blended, filtered triangle on 565 gives 64 + 16 + 8 + 1 = 89; MemberAt reads that
// back as group 2 and position 25.
int RasterizerVariantTable::Index(RasterPixelFormat format, const RasterFlags& flags)
{
    return FormatBase(format) + 16 * flags.textured + 8 * flags.blend + 4 * flags.vertexColour +
           2 * flags.globalColour + flags.filter;
}

void RasterizerVariantTable::Init()
{
    entries = MakeMembers(std::make_integer_sequence<int, Size>());
}

void RasterizerVariantTable::Dispatch(const RasterFlags& flags, const RasterTriangle& triangle,
                                      void* bits, int pitch, const RasterTexture& texture,
                                      const RasterGlobalColor& colour, RasterPixelFormat format)
{
    if (const SpanFiller filler = entries[Index(format, flags)])
        filler(triangle, bits, pitch, texture, colour);
}

void InitRasterizerTable()
{
    RasterizerVariantTable::Init();
}

void DispatchTriangle(bool textured, bool vertexColour, bool globalColour, bool blend,
                      const RasterTriangle& triangle, void* bits, int pitch,
                      const RasterTexture& texture, const RasterGlobalColor& colour,
                      RasterPixelFormat format, bool filter)
{
    // The braces follow the field order of RasterFlags, where blend comes second, not the
    // parameter order. All five are bool, so a swap would compile silently.
    RasterizerVariantTable::Dispatch({textured, blend, vertexColour, globalColour, filter},
                                     triangle, bits, pitch, texture, colour, format);
}

} // namespace Vorn
