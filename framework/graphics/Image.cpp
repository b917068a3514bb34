/*
 * Supplies the base behaviour of a picture: size, cell layout, pixel stamps and default drawing.
 * Most drawing methods do nothing here, so a subclass overrides just those it supports. Outlines
 * and spans are built from FillRectangle, so a subclass that overrides that one method gets both
 * as well.
 */
#include "framework/graphics/Image.h"

#include <algorithm>
#include <atomic>

namespace Vorn
{

// pixelStamp is not in the list, so its default initialiser runs and the copy gets a stamp of its
// own.
Image::Image(const Image& other)
    : width(other.width), height(other.height), cellsAcross(other.cellsAcross),
      cellsDown(other.cellsDown), frameDelay(other.frameDelay),
      animation(other.animation ? std::make_unique<ImageAnimation>(*other.animation) : nullptr)
{
}

uint64_t Image::NewPixelStamp()
{
    static std::atomic<uint64_t> last{0};
    // The atomic increment keeps stamps distinct across threads. The first one is 1, so 0 is free
    // to mean that nothing has been stamped.
    return ++last;
}

void Image::SetCellLayout(int32_t across, int32_t down)
{
    cellsAcross = std::max(across, 1);
    cellsDown = std::max(down, 1);
}

int32_t Image::CellWidth() const
{
    // Clamped again because the field is public and can bypass SetCellLayout; a zero would divide
    // by zero. The division rounds down: 100 pixels over 3 cells gives 33, and the last pixel
    // column belongs to no cell.
    return width / std::max(cellsAcross, 1);
}

int32_t Image::CellHeight() const
{
    return height / std::max(cellsDown, 1);
}

Rect Image::CellRect(int32_t cell) const
{
    const int32_t across = std::max(cellsAcross, 1);
    // With 4 cells across, cell 5 is column 1, row 1. The index is not checked against the number
    // of cells.
    return CellRect(cell % across, cell / across);
}

Rect Image::CellRect(int32_t column, int32_t row) const
{
    const int32_t w = CellWidth();
    const int32_t h = CellHeight();
    return Rect(column * w, row * h, w, h);
}

void Image::CopyCellLayoutTo(Image& target) const
{
    target.cellsDown = cellsDown;
    target.cellsAcross = cellsAcross;
    // The animation is duplicated, so the images share nothing. A source without one clears the
    // target's. The frame delay is not copied here.
    target.animation = animation ? std::make_unique<ImageAnimation>(*animation) : nullptr;
}

bool Image::FillPolygonAccelerated(const PolygonPoint*, int, const Rect&, const Color&, BlendMode,
                                   int, int, int)
{
    // False reports that nothing was drawn.
    return false;
}

void Image::FillRectangle(const Rect&, const Color&, BlendMode) {}

void Image::OutlineRectangle(const Rect& rect, const Color& color, BlendMode mode)
{
    const int32_t x = rect.x;
    const int32_t y = rect.y;
    const int32_t w = rect.width;
    const int32_t h = rect.height;
    // Covers w + 1 by h + 1 pixels: for w 10 and h 5 the rows at y and y + 5 are 11 wide, and the
    // sides fill the 4 rows between. The corners belong to the rows alone, so with w and h of at
    // least 1 no pixel is blended twice.
    FillRectangle(Rect(x, y, w + 1, 1), color, mode);
    FillRectangle(Rect(x, y + h, w + 1, 1), color, mode);
    FillRectangle(Rect(x, y + 1, 1, h - 1), color, mode);
    FillRectangle(Rect(x + w, y + 1, 1, h - 1), color, mode);
}

void Image::ClearRectangle(const Rect&) {}

void Image::DrawLineSegment(double, double, double, double, const Color&, BlendMode) {}

void Image::DrawLineSmooth(double, double, double, double, const Color&, BlendMode) {}

void Image::FillSpans(const Span* spans, int count, const Color& color, BlendMode mode)
{
    for (int i = 0; i < count; ++i)
        FillRectangle(Rect(spans[i].x, spans[i].y, spans[i].length, 1), color, mode);
}

void Image::FillSpansWithCoverage(const Span*, int, const Color&, BlendMode, const uint8_t*, int,
                                  int, int, int)
{
}

void Image::BlitAt(Image*, int, int, const Rect&, const Color&, BlendMode) {}

void Image::BlitAtFloat(Image*, float, float, const Rect&, const Rect&, const Color&, BlendMode) {}

void Image::BlitRotated(Image*, float, float, const Rect&, const Rect&, const Color&, BlendMode,
                        double, float, float)
{
}

void Image::BlitStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, BlendMode,
                          bool)
{
}

void Image::BlitWithMatrix(Image*, float, float, const Matrix3x3&, const Rect&, const Color&,
                           BlendMode, const Rect&, bool)
{
}

void Image::BlitTexturedTriangles(Image*, const TexturedVertex*, int, const Rect&, const Color&,
                                  BlendMode, float, float, bool)
{
}

void Image::BlitMirrored(Image*, int, int, const Rect&, const Color&, BlendMode) {}

void Image::BlitStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&, const Color&,
                                  BlendMode, bool)
{
}

} // namespace Vorn
