#pragma once

#include "framework/core/Color.h"
#include "framework/core/Matrix3x3.h"
#include "framework/core/Rect.h"
#include "framework/graphics/BlendMode.h"
#include "framework/graphics/PolygonPoint.h"
#include "framework/graphics/Span.h"
#include "framework/rasterizer/TexturedVertex.h"
#include "framework/resources/ImageAnimation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn
{

// The abstract picture: everything that is drawn into or drawn from. Callers pass
// coordinates already translated into this image and rectangles already clipped.
class Image
{
public:
    // Side-file attribute of the animation delay.
    static constexpr const char* kFrameDelayAttribute = "frame_delay";

    bool drawnAsSource = false;
    std::string filePath;
    int32_t width = 0;
    int32_t height = 0;
    int32_t cellsAcross = 1;
    int32_t cellsDown = 1;
    float frameDelay = 0.1f;
    std::unique_ptr<ImageAnimation> animation;
    // Unique in the process to this image and the present state of its pixels: every image
    // takes a new one when made (a copy too) and at every change of its pixels, so data derived
    // from them elsewhere can tell whether it still belongs to them.
    uint64_t pixelStamp = NewPixelStamp();

    Image() = default;
    // Copies size, cell layout, frame delay and animation; not the path or source flag.
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    static uint64_t NewPixelStamp();

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    // Cell counts as read from data; values below 1 count as 1.
    void SetCellLayout(int32_t across, int32_t down);
    int32_t CellWidth() const;
    int32_t CellHeight() const;
    // Top-left cell is 0, counting across then down.
    Rect CellRect(int32_t cell) const;
    Rect CellRect(int32_t column, int32_t row) const;

    void CopyCellLayoutTo(Image& target) const;

    virtual bool FillPolygonAccelerated(const PolygonPoint* points, int count, const Rect& clip,
                                        const Color& color, BlendMode mode, int tx, int ty,
                                        int reserved);
    virtual void FillRectangle(const Rect& rect, const Color& color, BlendMode mode);
    virtual void OutlineRectangle(const Rect& rect, const Color& color, BlendMode mode);
    virtual void ClearRectangle(const Rect& rect);
    virtual void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color,
                                 BlendMode mode);
    virtual void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color,
                                BlendMode mode);
    virtual void FillSpans(const Span* spans, int count, const Color& color, BlendMode mode);
    virtual void FillSpansWithCoverage(const Span* spans, int count, const Color& color,
                                       BlendMode mode, const uint8_t* coverage, int coverageX,
                                       int coverageY, int coveragePitch, int reserved);
    virtual void BlitAt(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                        BlendMode mode);
    virtual void BlitAtFloat(Image* source, float x, float y, const Rect& sourceRect,
                             const Rect& clip, const Color& color, BlendMode mode);
    virtual void BlitRotated(Image* source, float x, float y, const Rect& sourceRect,
                             const Rect& clip, const Color& color, BlendMode mode, double angle,
                             float centerX, float centerY);
    virtual void BlitStretched(Image* source, const Rect& destRect, const Rect& sourceRect,
                               const Rect& clip, const Color& color, BlendMode mode,
                               bool fastStretch);
    virtual void BlitWithMatrix(Image* source, float x, float y, const Matrix3x3& matrix,
                                const Rect& clip, const Color& color, BlendMode mode,
                                const Rect& sourceRect, bool bilinear);
    virtual void BlitTexturedTriangles(Image* source, const TexturedVertex* triangles,
                                       int triangleCount, const Rect& clip, const Color& color,
                                       BlendMode mode, float tx, float ty, bool bilinear);
    virtual void BlitMirrored(Image* source, int x, int y, const Rect& sourceRect,
                              const Color& color, BlendMode mode);
    virtual void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& sourceRect,
                                       const Rect& clip, const Color& color, BlendMode mode,
                                       bool fastStretch);
};

} // namespace Vorn
