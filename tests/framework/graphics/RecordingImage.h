/*
 * Turns drawing calls into entries of a list, so that a test can check which ones came, in what
 * order and with what geometry, without any pixels. Each override passes its kind and its
 * rectangles to Add, which appends the entry; those with more to store fill it in through the
 * returned reference. The source image, the blend mode and the trailing flags are not kept, so
 * calls that differ in these alone look the same.
 */
#pragma once

#include "framework/core/Matrix3x3.h"
#include "framework/graphics/Image.h"

#include <string>
#include <vector>

namespace Vorn
{

// An image that records the drawing calls it receives instead of drawing.
class RecordingImage : public Image
{
public:
    // Fields that a kind of call has no value for keep their defaults, so a zero x can mean zero
    // or not given; the name tells which.
    struct Call
    {
        std::string name;
        Rect dest;   // destination rectangle, or position with the source size
        Rect source; // source rectangle (empty for fills)
        Rect clip;
        Color color;
        float x = 0;
        float y = 0;
        float centerX = 0;
        float centerY = 0;
        Matrix3x3 matrix;
        // The ends of a line segment in the order x1, y1, x2, y2.
        double lines[4] = {0, 0, 0, 0};
    };

    std::vector<Call> calls;

    // The returned reference points into calls and holds only until the next Add, because a
    // growing vector can move its entries.
    Call& Add(const char* name, const Rect& dest, const Rect& source, const Rect& clip,
              const Color& color)
    {
        Call& call = calls.emplace_back();
        call.name = name;
        call.dest = dest;
        call.source = source;
        call.clip = clip;
        call.color = color;
        return call;
    }

    RecordingImage(int32_t w, int32_t h)
    {
        width = w;
        height = h;
    }

    void FillRectangle(const Rect& rect, const Color& color, BlendMode) override
    {
        Add("fill", rect, Rect(), Rect(), color);
    }
    void OutlineRectangle(const Rect& rect, const Color& color, BlendMode) override
    {
        Add("outline", rect, Rect(), Rect(), color);
    }
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color,
                         BlendMode) override
    {
        Call& call = Add("line", Rect(), Rect(), Rect(), color);
        call.lines[0] = x1;
        call.lines[1] = y1;
        call.lines[2] = x2;
        call.lines[3] = y2;
    }
    void BlitAt(Image*, int x, int y, const Rect& source, const Color& color, BlendMode) override
    {
        // At (5, 7) with a 4 x 3 source, dest becomes (5, 7, 4, 3).
        Add("at", Rect(x, y, source.width, source.height), source, Rect(), color);
    }
    void BlitMirrored(Image*, int x, int y, const Rect& source, const Color& color,
                      BlendMode) override
    {
        Add("mirrored", Rect(x, y, source.width, source.height), source, Rect(), color);
    }
    void BlitAtFloat(Image*, float x, float y, const Rect& source, const Rect& clip,
                     const Color& color, BlendMode) override
    {
        // The position goes into x and y with its fraction, and dest stays empty.
        Call& call = Add("float", Rect(), source, clip, color);
        call.x = x;
        call.y = y;
    }
    void BlitRotated(Image*, float x, float y, const Rect& source, const Rect& clip,
                     const Color& color, BlendMode, double, float centerX, float centerY) override
    {
        // The angle is not recorded: two calls that differ only in it give equal entries.
        Call& call = Add("rotated", Rect(), source, clip, color);
        call.x = x;
        call.y = y;
        call.centerX = centerX;
        call.centerY = centerY;
    }
    void BlitStretched(Image*, const Rect& dest, const Rect& source, const Rect& clip,
                       const Color& color, BlendMode, bool) override
    {
        Add("stretched", dest, source, clip, color);
    }
    void BlitStretchedMirrored(Image*, const Rect& dest, const Rect& source, const Rect& clip,
                               const Color& color, BlendMode, bool) override
    {
        Add("stretched-mirrored", dest, source, clip, color);
    }
    void BlitWithMatrix(Image*, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                        const Color& color, BlendMode, const Rect& source, bool) override
    {
        Call& call = Add("matrix", Rect(), source, clip, color);
        call.x = x;
        call.y = y;
        call.matrix = matrix;
    }
    void BlitTexturedTriangles(Image*, const TexturedVertex*, int count, const Rect& clip,
                               const Color& color, BlendMode, float tx, float ty, bool) override
    {
        // The count is stored as the width of dest and the vertices are dropped; x and y hold tx
        // and ty.
        Call& call = Add("triangles", Rect(0, 0, count, 0), Rect(), clip, color);
        call.x = tx;
        call.y = ty;
    }
};

} // namespace Vorn
