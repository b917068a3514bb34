/*
 * Turns a strip of float vertices into fixed-point triangles for the span fillers. Draw works out
 * the flags and the clip once, then takes each triangle through a finite check, the clipper, a
 * second finite check, Convert and the dispatch table. The pixel rectangle serves twice: as float
 * bounds for clipping, and as the limits Convert holds positions to after rounding.
 */
#include "framework/rasterizer/TriangleStripRasterizer.h"

#include "framework/rasterizer/RasterizerVariantTable.h"
#include "framework/rasterizer/TriangleClipper.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

// 16.16 can address pixels -32767 to 32766; a clip beyond that is cut back.
constexpr int64_t AddressableMin = -32767;
// 32767 * 65536 = 2147418112 still fits in an int32_t, so ClampToPixels can narrow its result.
constexpr int64_t AddressableEnd = 32767;

// Clip bounds in whole pixels, end exclusive.
struct PixelBounds
{
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

// x * 65536 truncated toward zero, held at the ends of the 32-bit range.
int32_t ToFixed(float value)
{
    const float scaled = value * 65536.0f;
    // Negated so that NaN lands here too. The range is tested before the cast because converting a
    // float outside it to int32_t is undefined.
    if (!(scaled > -2147483648.0f))
        return std::isnan(scaled) ? 0 : INT32_MIN;
    if (scaled >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(scaled);
}

int32_t ClampToPixels(int32_t value, int64_t low, int64_t end)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, low * 0x10000, end * 0x10000));
}

bool IsFinite(const TexturedVertex& p, bool textured)
{
    // Convert reads u and v only with a texture; otherwise they may hold anything.
    return std::isfinite(p.x) && std::isfinite(p.y) &&
           (!textured || (std::isfinite(p.u) && std::isfinite(p.v)));
}

// Converts one clipped vertex. Position is held inside the clip rectangle (plus the
// pixel beyond its last column and row), which only a rounding step can reach.
RasterVertex Convert(const TexturedVertex& p, const RasterStripTexture* texture, bool vertexColour,
                     const PixelBounds& bounds)
{
    RasterVertex out;
    out.x = ClampToPixels(ToFixed(p.x), bounds.left, bounds.right);
    out.y = ClampToPixels(ToFixed(p.y), bounds.top, bounds.bottom);
    if (texture != nullptr)
    {
        // From 0..1 to texels: u = 0.5 on a width of 256 gives 128.0, or 0x800000.
        out.u = ToFixed(p.u * static_cast<float>(texture->texels.width));
        out.v = ToFixed(p.v * static_cast<float>(texture->height));
    }
    if (vertexColour)
    {
        out.alpha = static_cast<int32_t>((p.color >> 24) & 0xFF) << 16;
        out.red = static_cast<int32_t>((p.color >> 16) & 0xFF) << 16;
        out.green = static_cast<int32_t>((p.color >> 8) & 0xFF) << 16;
        out.blue = static_cast<int32_t>(p.color & 0xFF) << 16;
    }
    return out;
}

} // namespace

void TriangleStripRasterizer::Draw(const Rect& clip, const Color& colour,
                                   const TexturedVertex* vertices, int count,
                                   const RasterStripTexture* texture, const RasterTarget& target,
                                   bool filter, bool vertexColour)
{
    const bool textured = texture != nullptr;
    // Filtering sets the second flag even for an opaque texture: FetchTexelBilinear returns
    // channels already weighted by alpha, with the total weight in the alpha byte.
    const RasterFlags flags{textured,
                            textured && (texture->hasAlpha || texture->hasTransparency || filter),
                            vertexColour, colour != Color(255, 255, 255, 255), filter};
    const RasterGlobalColor record{colour.alpha, colour.red, colour.green, colour.blue};
    const RasterTexture texels = textured ? texture->texels : RasterTexture{};
    if (count < 3 || vertices == nullptr)
        return;

    // The sums are taken in 64 bits, so a clip near the end of the int range cannot overflow; one
    // wholly past the addressable pixels comes out empty.
    const PixelBounds pixels{std::max<int64_t>(clip.x, AddressableMin),
                             std::max<int64_t>(clip.y, AddressableMin),
                             std::min<int64_t>(int64_t{clip.x} + clip.width, AddressableEnd),
                             std::min<int64_t>(int64_t{clip.y} + clip.height, AddressableEnd)};
    if (pixels.right <= pixels.left || pixels.bottom <= pixels.top)
        return;
    const TriangleClipper::Bounds bounds{
        static_cast<float>(pixels.left), static_cast<float>(pixels.right - 1),
        static_cast<float>(pixels.top), static_cast<float>(pixels.bottom - 1)};

    TriangleClipper clipper;
    TriangleClipper::VertexList polygon;
    RasterVertex converted[TriangleClipper::Capacity];
    for (int k = 0; k + 2 < count; ++k)
    {
        const TexturedVertex& a = vertices[k];
        // Vertices 0 to 3 give the triangles 0, 1, 2 and 1, 3, 2.
        const TexturedVertex& b = vertices[k % 2 == 0 ? k + 1 : k + 2];
        const TexturedVertex& c = vertices[k % 2 == 0 ? k + 2 : k + 1];
        if (!IsFinite(a, textured) || !IsFinite(b, textured) || !IsFinite(c, textured))
            continue;
        const int n = clipper.ClipTriangleToRect(a, b, c, polygon, bounds);
        // Finite corners can still overflow while being interpolated: between x = -3e38 and 3e38
        // the difference is infinite, t becomes 0 and the new x is not a number.
        if (n < 3 ||
            !std::all_of(polygon.begin(), polygon.begin() + n,
                         [textured](const TexturedVertex* p) { return IsFinite(*p, textured); }))
            continue;
        for (int i = 0; i < n; ++i)
            converted[i] = Convert(*polygon[i], texture, vertexColour, pixels);
        // The clipped polygon is convex, so a fan from its first vertex covers it: five vertices
        // give 0 1 2, 0 2 3 and 0 3 4.
        for (int i = 2; i < n; ++i)
            RasterizerVariantTable::Dispatch(
                flags, {&converted[0], &converted[i - 1], &converted[i]}, target.bits, target.pitch,
                texels, record, target.format);
    }
}

} // namespace Vorn
