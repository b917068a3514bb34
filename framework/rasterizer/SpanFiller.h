/*
 * Draws one triangle with code specialised for its destination format and flags. Fill prepares the
 * vertices and passes them to the TriangleWalker together with a Shader, whose Span colours a run
 * of pixels while stepping the interpolated attributes. Span draws groups through the vector
 * helpers where it can and finishes pixel by pixel. The scalar path and the vector fetch meet in
 * ShadeSource, which tints the source and works out its coverage; the Write functions then pack or
 * mix the result.
 */
#pragma once

#include "framework/rasterizer/PixelFormatOps.h"
#include "framework/rasterizer/RasterGlobalColor.h"
#include "framework/rasterizer/RasterPixelFormat.h"
#include "framework/rasterizer/RasterTexture.h"
#include "framework/rasterizer/RasterVertex.h"
#include "framework/rasterizer/TexelFetch.h"
#include "framework/rasterizer/TriangleWalker.h"
#include "framework/rasterizer/VectorSpanBlend.h"
#include "framework/rasterizer/VectorTexelFetch.h"

#include <cstdint>

namespace Vorn
{

// One triangle filler: the three vertices in any order, the destination's first
// pixel, its pitch in bytes, the texture and the global colour.
using SpanFiller = void (*)(const RasterTriangle& triangle, void* bits, int pitch,
                            const RasterTexture& texture, const RasterGlobalColor& colour);

// Scales the colour channels of working vertex copies by the global colour.
inline void FoldGlobalColorIntoVertices(RasterVertex* vertices, int count,
                                        const RasterGlobalColor& colour)
{
    // The product is unsigned because it can pass 2^31: 255.0 times 255 is 0xFE010000, which
    // shifts down to 0xFE0100, just over 254. A factor of 128 halves a channel exactly, and the
    // fraction is kept for the interpolation.
    const auto scale = [](int32_t channel, int32_t g) {
        return static_cast<int32_t>((static_cast<uint32_t>(channel) * static_cast<uint32_t>(g)) >>
                                    8);
    };
    for (int i = 0; i < count; ++i)
    {
        vertices[i].alpha = scale(vertices[i].alpha, colour.alpha);
        vertices[i].red = scale(vertices[i].red, colour.red);
        vertices[i].green = scale(vertices[i].green, colour.green);
        vertices[i].blue = scale(vertices[i].blue, colour.blue);
    }
}

// The field order matters to callers that fill this with bare braces, as DispatchTriangle does.
struct RasterFlags
{
    bool textured = false;
    bool blend = false;
    bool vertexColour = false;
    bool globalColour = false;
    bool filter = false;
};

// The one filler design, made concrete per destination format and flag set. No
// flag or format is tested per pixel: each combination is its own instance.
template <RasterPixelFormat Format, bool Textured, bool Blend, bool VertexColour, bool GlobalColour,
          bool Filter>
class SpanFillerMember
{
    using Ops = PixelFormatOps<Format>;
    using Pixel = typename Ops::Pixel;

    // The walker steps one unbroken run of vertex fields, in RasterVertexField order: alpha to v,
    // u and v alone, or alpha to blue. Without vertex colour the run starts at u, which makes A
    // equal to -4, so the colour positions may be used only in VertexColour branches. Likewise U
    // and V lie past the end in untextured members.
    static constexpr int First = VertexColour ? FieldAlpha : FieldU;
    static constexpr int Count = Textured ? (VertexColour ? 6 : 2) : 4;
    using Walker = TriangleWalker<First, Count, Pixel>;
    using Attributes = typename Walker::Attributes;

    // Positions of the attributes within Attributes.
    static constexpr int A = FieldAlpha - First, R = FieldRed - First, G = FieldGreen - First,
                         B = FieldBlue - First, U = FieldU - First, V = FieldV - First;

public:
    static void Fill(const RasterTriangle& triangle, void* bits, int pitch,
                     const RasterTexture& texture, const RasterGlobalColor& colour)
    {
        // The fold works on copies because the triangle only points to const vertices. Without
        // vertex colour there is nothing to fold into, and the global colour is applied to each
        // texel instead.
        if constexpr (VertexColour && GlobalColour)
        {
            RasterVertex working[3] = {*triangle[0], *triangle[1], *triangle[2]};
            FoldGlobalColorIntoVertices(working, 3, colour);
            Walk(working[0], working[1], working[2], bits, pitch, texture, colour);
        }
        else
        {
            Walk(*triangle[0], *triangle[1], *triangle[2], bits, pitch, texture, colour);
        }
    }

private:
    static void Walk(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     void* bits, int pitch, const RasterTexture& texture,
                     const RasterGlobalColor& colour)
    {
        Walker::Walk(a, b, c, bits, pitch, Shader{texture, colour});
    }

    // Moves every attribute by several pixels at once. Unsigned arithmetic wraps, so one call with
    // times = n gives exactly the same bits as n calls with 1, which lets the vector paths and the
    // scalar loop hand over to each other without a seam.
    static void Advance(Attributes& value, const Attributes& step, uint32_t times)
    {
        for (int k = 0; k < Count; ++k)
            value[k] = static_cast<int32_t>(static_cast<uint32_t>(value[k]) +
                                            static_cast<uint32_t>(step[k]) * times);
    }

    // Which groups of eight the vector fetch may write itself: the plain unblended
    // members on 32-bit targets.
    static constexpr VectorTexelFetch::Store RunStore =
        !Textured || VertexColour || GlobalColour || sizeof(Pixel) != 4
            ? VectorTexelFetch::Store::Never
            : VectorTexelFetch::Store::Always;

    // Holds references only, so it must not outlive the Fill call whose texture and colour it was
    // made from.
    struct Shader
    {
        const RasterTexture& texture;
        const RasterGlobalColor& colour;

        // Draws count pixels and leaves value stepped past the last of them. The vector helpers
        // take pixel, count and value by reference and move all three together; the loop below
        // then carries on from wherever they stopped, even if they drew nothing.
        void Span(Pixel* pixel, int64_t count, Attributes& value, const Attributes& step) const
        {
            if constexpr (Textured && Blend)
            {
                if (count >= VectorTexelFetch::Width)
                    BlendedRuns(pixel, count, value, step);
            }
            else if constexpr (Textured)
            {
                if (count >= VectorTexelFetch::Width && VectorTexelFetch::Available())
                    VectorRuns(pixel, count, value, step);
            }
            for (; count > 0; --count, ++pixel)
            {
                Shade(*pixel, value, texture, colour);
                Advance(value, step, 1);
            }
        }

        // Whole groups of the blended members drawn by their vector form.
        void BlendedRuns(Pixel*& pixel, int64_t& count, Attributes& value,
                         const Attributes& step) const
        {
            VectorSpanBlend::Span span;
            span.u = value[U];
            span.v = value[V];
            span.du = step[U];
            span.dv = step[V];
            // Copied only with vertex colour, because A + k would otherwise index before the
            // array. The four slots are alpha, red, green and blue.
            if constexpr (VertexColour)
                for (int k = 0; k < 4; ++k)
                {
                    span.colour[k] = value[A + k];
                    span.colourStep[k] = step[A + k];
                }
            const int64_t done = VectorSpanBlend::Run<Format, VertexColour, GlobalColour, Filter>(
                texture, colour, span, count, pixel);
            // Run may cover less than the whole span. Pixel, count and attributes have to move by
            // the same amount, or the rest of the span would be drawn with shifted colours or
            // texels.
            pixel += done;
            count -= done;
            Advance(value, step, static_cast<uint32_t>(done));
        }

        // Whole groups of eight through the vector fetch, leaving fewer than eight.
        void VectorRuns(Pixel*& pixel, int64_t& count, Attributes& value,
                        const Attributes& step) const
        {
            constexpr int Group = VectorTexelFetch::Width;
            uint32_t sources[Group];
            while (count >= Group)
            {
                // A run reports two things: how many pixels it stored itself, and whether sources
                // holds a fetched group of eight still to be shaded. RunStore is Never for 16-bit
                // pixels, so the cast pointer is meant for writing only where a pixel really is 32
                // bits wide.
                const VectorTexelFetch::Run run = VectorTexelFetch::FetchRun(
                    texture, Filter, RunStore, value[U], value[V], step[U], step[V], count,
                    reinterpret_cast<uint32_t*>(pixel), sources);
                // The stored pixels are skipped first, since a pending group belongs to the eight
                // pixels that follow them.
                pixel += run.stored;
                count -= run.stored;
                Advance(value, step, static_cast<uint32_t>(run.stored));
                if (!run.pending)
                {
                    // Neither stored nor pending means no progress. Going round again would loop
                    // forever, so the rest is left to the scalar loop in Span.
                    if (run.stored == 0)
                        return;
                    continue;
                }
                // Attributes advance pixel by pixel here because the vertex colour differs within
                // the group, although the texels are already fetched.
                for (int i = 0; i < Group; ++i, ++pixel)
                {
                    ShadeSource(*pixel, value, sources[i], colour);
                    Advance(value, step, 1);
                }
                count -= Group;
            }
        }
    };

    static uint32_t Fetch(const RasterTexture& texture, const Attributes& value)
    {
        if constexpr (Filter)
            return TexelFetch::FetchTexelBilinear(texture, value[U], value[V]);
        else
            return TexelFetch::FetchTexelNearest(texture, value[U], value[V]);
    }

    // Vertex factors: the accumulator's upper half, or with the global colour
    // (X * G) >> 24, a second application on top of the folded vertices.
    static uint32_t Factor(int32_t accumulator, int32_t global)
    {
        // With the global colour the factor counts twice: a vertex red of 255 under a global red
        // of 128 arrives folded as 0x7F8000, and times 128 and shifted by 24 it becomes 63, where
        // the fold alone would give 127.
        if constexpr (GlobalColour)
            return (static_cast<uint32_t>(accumulator) * static_cast<uint32_t>(global)) >> 24;
        else
            return static_cast<uint32_t>(accumulator) >> 16;
    }

    static void WriteOpaque(Pixel& pixel, uint32_t rgb) { pixel = Ops::Pack(rgb); }

    // Opaque at coverage 240 and above, else mixed; no lower threshold.
    static void WriteWithCoverage(Pixel& pixel, uint32_t opaque, uint32_t share, uint32_t a)
    {
        if (a >= 240)
            WriteOpaque(pixel, opaque);
        else
            pixel = BlendIntoPixel<Format>(pixel, share, a);
    }

    // The write of the unblended tinted members: the alpha a (global or vertex)
    // gives the coverage (a * 255) >> 8; weighted members take C * a as their colour.
    static void WriteWithGlobalAlpha(Pixel& pixel, uint32_t c, uint32_t a)
    {
        // An alpha of 255 gives coverage 254, which is still opaque. The border lies between 240,
        // which gives 239 and mixes, and 241, which gives 240 and overwrites.
        const uint32_t k = (a * 255) >> 8;
        if constexpr (Filter)
        {
            // The weighted colour serves as both the opaque colour and the share, so the alpha
            // also scales the colour of pixels that are overwritten.
            const uint32_t p = TexelFetch::Modulate(c, a, a, a);
            WriteWithCoverage(pixel, p, p, k);
        }
        else
        {
            // At 240 and above the share is not read, so the multiplication is skipped and 0
            // passed instead.
            WriteWithCoverage(pixel, c, k < 240 ? TexelFetch::Modulate(c, k, k, k) : 0, k);
        }
    }

    // The write of the blended members: a faint source alpha t leaves the pixel.
    static void WriteWithTexelAlpha(Pixel& pixel, uint32_t t, uint32_t a, uint32_t opaque,
                                    uint32_t share)
    {
        // The test looks at the source's own alpha, not at the coverage: a source alpha of 200
        // under a global alpha of 4 has coverage 3 and is still mixed in.
        if (t > 8)
            WriteWithCoverage(pixel, opaque, share, a);
    }

    static void Shade(Pixel& pixel, const Attributes& value, const RasterTexture& texture,
                      const RasterGlobalColor& colour)
    {
        // Untextured members must not reach Fetch, as their attributes hold no u and v.
        if constexpr (!Textured)
            ShadeVertexColour(pixel, value);
        else
            ShadeSource(pixel, value, Fetch(texture, value), colour);
    }

    // The textured members' pixel operation on the fetched texel or filtered colour.
    static void ShadeSource(Pixel& pixel, const Attributes& value, uint32_t source,
                            const RasterGlobalColor& colour)
    {
        if constexpr (Blend)
            ShadeBlended(pixel, value, source, colour);
        else
            ShadeUnblended(pixel, value, source, colour);
    }

    // Untextured fills: the vertex alpha alone decides (the global colour is folded
    // into the vertices).
    static void ShadeVertexColour(Pixel& pixel, const Attributes& value)
    {
        // Kept in 16.16 form so that the limits compare with the fraction included: 0x80000 is 8.0
        // and 0xF00000 is 240.0. Exactly 8.0 leaves the pixel alone, and exactly 240.0 is still
        // mixed, unlike in WriteWithCoverage, which overwrites from 240 on.
        const uint32_t a = static_cast<uint32_t>(value[A]);
        if (a <= 0x80000)
            return;
        const uint32_t r = static_cast<uint32_t>(value[R]), g = static_cast<uint32_t>(value[G]),
                       b = static_cast<uint32_t>(value[B]);
        if (a > 0xF00000)
        {
            WriteOpaque(pixel,
                        ((r >> 16) & 0xFF) << 16 | ((g >> 16) & 0xFF) << 8 | ((b >> 16) & 0xFF));
            return;
        }
        const uint32_t k = a >> 16;
        uint32_t share;
        // For Argb8888 red and green keep fraction bits through the multiplication while blue is
        // cut to a whole number first. At k = 192 a red of 1.5 gives 288 >> 8 = 1, but a blue of
        // 1.5 counts as 1 and gives 192 >> 8 = 0. The other formats cut all three channels first.
        if constexpr (Format == RasterPixelFormat::Argb8888)
            share = ((r * k) >> 8 & 0xFF0000) | (((g >> 8) * k) >> 8 & 0xFF00) |
                    (((b >> 16) & 0xFF) * k) >> 8;
        else
            share = TexelFetch::Modulate(
                ((r >> 16) & 0xFF) << 16 | ((g >> 16) & 0xFF) << 8 | ((b >> 16) & 0xFF), k, k, k);
        pixel = BlendIntoPixel<Format>(pixel, share, k);
    }

    // The source's alpha has no say in the coverage here; only the vertex or global alpha does. A
    // source of 0, as read outside the texture, is therefore drawn as black in the plain members,
    // whereas ShadeBlended leaves the pixel.
    static void ShadeUnblended(Pixel& pixel, const Attributes& value, uint32_t source,
                               const RasterGlobalColor& colour)
    {
        if constexpr (VertexColour)
        {
            const uint32_t c = TexelFetch::ModulateByVertexColor(
                source, Factor(value[R], colour.red), Factor(value[G], colour.green),
                Factor(value[B], colour.blue));
            WriteWithGlobalAlpha(pixel, c, Factor(value[A], colour.alpha));
        }
        else if constexpr (GlobalColour)
        {
            WriteWithGlobalAlpha(pixel, TexelFetch::ModulateByGlobalColor(source, colour),
                                 static_cast<uint32_t>(colour.alpha));
        }
        else
        {
            WriteOpaque(pixel, source);
        }
    }

    static void ShadeBlended(Pixel& pixel, const Attributes& value, uint32_t source,
                             const RasterGlobalColor& colour)
    {
        // Faint sources leave before any tinting is done, so transparent areas cost little more
        // than the fetch.
        const uint32_t t = source >> 24;
        if (t <= 8)
            return;
        if constexpr (VertexColour)
        {
            const uint32_t fa = Factor(value[A], colour.alpha);
            // Coverage is the product of both alphas: two values of 255 give 254, still opaque,
            // while a factor of 240 on a solid texel gives 239 and mixes.
            const uint32_t a = (fa * t) >> 8;
            const uint32_t c = TexelFetch::ModulateByVertexColor(
                source, Factor(value[R], colour.red), Factor(value[G], colour.green),
                Factor(value[B], colour.blue));
            if constexpr (Filter)
            {
                // Only the vertex alpha is multiplied in, not the source's own t. The result is
                // used as a share, which has to carry its full coverage, so this relies on the
                // filtered fetch delivering colours already weighted by their alpha.
                const uint32_t p = TexelFetch::Modulate(c, fa, fa, fa);
                WriteWithTexelAlpha(pixel, t, a, p, p);
            }
            else
            {
                WriteWithTexelAlpha(pixel, t, a, c, a < 240 ? TexelFetch::Modulate(c, a, a, a) : 0);
            }
        }
        else
        {
            const uint32_t globalAlpha = static_cast<uint32_t>(colour.alpha);
            // Without a global colour the texel alpha is the coverage unchanged, so a texel alpha
            // of 240 already overwrites the pixel.
            const uint32_t a = GlobalColour ? (t * globalAlpha) >> 8 : t;
            uint32_t c = GlobalColour ? TexelFetch::ModulateByGlobalColor(source, colour) : source;
            if constexpr (Filter)
            {
                // As with vertex colour, the filtered colour is scaled by the tint's alpha alone;
                // without a global colour it goes through as it was fetched.
                if constexpr (GlobalColour)
                    c = TexelFetch::Modulate(c, globalAlpha, globalAlpha, globalAlpha);
                WriteWithTexelAlpha(pixel, t, a, c, c);
            }
            else
            {
                // A nearest texel is scaled by the whole coverage, texel alpha included, to form
                // its share, and the unscaled colour is kept for the opaque case.
                WriteWithTexelAlpha(pixel, t, a, c, a < 240 ? TexelFetch::Modulate(c, a, a, a) : 0);
            }
        }
    }
};

// The filler that draws nothing: untextured triangles without vertex colour.
inline void FillNothing(const RasterTriangle&, void*, int, const RasterTexture&,
                        const RasterGlobalColor&)
{
}

} // namespace Vorn
