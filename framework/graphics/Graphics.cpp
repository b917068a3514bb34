/*
 * Turns drawing calls in a caller's own coordinates into blits on one destination image. The
 * drawing state (translation, clip, colour and so on) applies to the calls that follow it, and
 * SaveState and RestoreState keep a stack of copies. Image calls cut the source rectangle to its
 * image and move the destination by what came off; plain and mirrored copies are clipped here,
 * while scaled, rotated and matrix draws pass the clip on. Wrapped text is broken into segments,
 * then into runs of one colour that DrawText gives to the font.
 */
#include "framework/graphics/Graphics.h"

#include "framework/core/LazyTransform.h"
#include "framework/core/Matrix3x3.h"
#include "framework/core/Truncate.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawObserver.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextColorCode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn
{

namespace
{

int32_t Clamp32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A source rectangle cut to its image and how much came off each side.
struct SourceCut
{
    Rect rect;
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

// False when the size is negative or nothing of the rectangle lies in the image.
bool CutSource(const Image& image, const Rect& source, SourceCut& cut)
{
    if (source.width < 0 || source.height < 0)
    {
        return false;
    }
    const int64_t right = int64_t(source.x) + source.width;
    const int64_t bottom = int64_t(source.y) + source.height;
    const int64_t left = std::max<int64_t>(source.x, 0);
    const int64_t top = std::max<int64_t>(source.y, 0);
    const int64_t cutRight = std::min<int64_t>(right, image.width);
    const int64_t cutBottom = std::min<int64_t>(bottom, image.height);
    if (cutRight <= left || cutBottom <= top)
    {
        return false;
    }
    // For example, a source at (-3, 0) of size 10 by 10 in an 8 by 8 image becomes (0, 0, 7, 8),
    // with 3 taken off the left and 2 off the bottom.
    cut.rect =
        Rect(int32_t(left), int32_t(top), int32_t(cutRight - left), int32_t(cutBottom - top));
    cut.left = left - source.x;
    cut.top = top - source.y;
    cut.right = right - cutRight;
    cut.bottom = bottom - cutBottom;
    return true;
}

// Looks at the right and bottom ends alone. A source that starts at a negative x or y passes here
// and is trimmed by CutSource instead.
bool ReachesPastImage(const Image& image, const Rect& source)
{
    return int64_t(source.x) + source.width > image.width ||
           int64_t(source.y) + source.height > image.height;
}

// The part of `dest` that the cut source maps to when `source` maps to all of it.
Rect ScaleCut(const Rect& dest, const Rect& source, int64_t before, int64_t after, int64_t above,
              int64_t below)
{
    // The divisions need a source of non-zero size, which a successful CutSource ensures. Both
    // edges are scaled and then subtracted: a source 10 wide with 3 cut before it, drawn at x 100
    // and 40 wide, runs from 112 to 140.
    const int64_t left = dest.x + before * dest.width / source.width;
    const int64_t right = dest.x + (source.width - after) * dest.width / source.width;
    const int64_t top = dest.y + above * dest.height / source.height;
    const int64_t bottom = dest.y + (source.height - below) * dest.height / source.height;
    return Rect(Clamp32(left), Clamp32(top), Clamp32(right - left), Clamp32(bottom - top));
}

// Tiles of `step` that cover `span`, but only those that start before `limit`.
int64_t TileCount(int64_t span, int32_t step, int64_t start, int64_t limit)
{
    // Both counts round up, so a partly covered tile is included. With a span of 25, a step of 10,
    // a start of 90 and a limit of 105, three tiles are needed but only those at 90 and 100 start
    // in time, giving 2. A negative span gives 0.
    const int64_t needed = (span + step - 1) / step;
    if (start >= limit)
    {
        return 0;
    }
    return std::max<int64_t>(0, std::min(needed, (limit - start + step - 1) / step));
}

} // namespace

// One shared image that takes the place of a null target, so destination can be used without a
// null test.
Image& EmptyImage()
{
    static Image empty;
    return empty;
}

Graphics::Graphics(Image* target)
{
    destination = target != nullptr ? target : &EmptyImage();
    clip = Rect(0, 0, destination->width, destination->height);
    is3DScreen = Is3DScreenImage(destination);
}

// Copies the GraphicsState part alone; what Graphics itself declares starts at its defaults.
// Changing the copy's clip or colour leaves the original as it was, which DrawNinePatchPart relies
// on.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

std::unique_ptr<Graphics> Graphics::Clone() const
{
    return std::make_unique<Graphics>(*this);
}

void Graphics::SaveState()
{
    savedStates.push_back(*this);
}

void Graphics::RestoreState()
{
    // A restore without a matching save is ignored. The state is assigned before the pop because
    // back() refers to the element that the pop destroys.
    if (!savedStates.empty())
    {
        static_cast<GraphicsState&>(*this) = savedStates.back();
        savedStates.pop_back();
    }
}

int32_t Graphics::TranslatedX(int32_t x) const
{
    // Added as double, since a float sum would lose whole pixels for coordinates beyond 2^24.
    return TruncateToInt32(double(translateX) + x);
}

int32_t Graphics::TranslatedY(int32_t y) const
{
    return TruncateToInt32(double(translateY) + y);
}

const Color& Graphics::ImageColor() const
{
    return tintImages ? color : Color::White;
}

void Graphics::TranslateBy(int32_t x, int32_t y)
{
    translateX += static_cast<float>(x);
    translateY += static_cast<float>(y);
}

// Replaces the clip, so it can also widen it, up to the whole destination. The clip is stored in
// destination coordinates: a later TranslateBy does not move it.
void Graphics::SetClip(int32_t x, int32_t y, int32_t w, int32_t h)
{
    clip = Rect(TranslatedX(x), TranslatedY(y), w, h)
               .Intersection(Rect(0, 0, destination->width, destination->height));
}

void Graphics::NarrowClip(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Intersecting with the present clip means that this can shrink the drawing area but not
    // enlarge it.
    clip = Rect(TranslatedX(x), TranslatedY(y), w, h).Intersection(clip);
}

void Graphics::FillRectangle(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (color.alpha == 0)
    {
        return;
    }
    destination->FillRectangle(Rect(TranslatedX(x), TranslatedY(y), w, h).Intersection(clip), color,
                               blendMode);
}

void Graphics::OutlineRectangle(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (color.alpha == 0)
    {
        return;
    }
    // The outline covers w + 1 by h + 1 pixels, which is why the test for lying inside the clip
    // adds 1 to both.
    const int64_t left = TranslatedX(x);
    const int64_t top = TranslatedY(y);
    const bool inside = w >= 0 && h >= 0 && left >= clip.x && top >= clip.y &&
                        left + w + 1 <= int64_t(clip.x) + clip.width &&
                        top + h + 1 <= int64_t(clip.y) + clip.height;
    if (inside)
    {
        destination->OutlineRectangle(Rect(int32_t(left), int32_t(top), w, h), color, blendMode);
        return;
    }
    // An outline that may cross the clip is drawn as four filled strips. The sides start one row
    // down and are h - 1 high, so translucent corners are not blended twice: w 4 and h 3 give two
    // rows of 5 pixels and two sides of 2.
    const int32_t across = Clamp32(int64_t(w) + 1);
    FillRectangle(x, y, across, 1);
    FillRectangle(x, Clamp32(int64_t(y) + h), across, 1);
    FillRectangle(x, Clamp32(int64_t(y) + 1), 1, Clamp32(int64_t(h) - 1));
    FillRectangle(Clamp32(int64_t(x) + w), Clamp32(int64_t(y) + 1), 1, Clamp32(int64_t(h) - 1));
}

void Graphics::DrawLineSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double ax = double(x1) + translateX;
    double ay = double(y1) + translateY;
    double bx = double(x2) + translateX;
    double by = double(y2) + translateY;
    if (ClipLine(ax, ay, bx, by))
    {
        destination->DrawLineSegment(ax, ay, bx, by, color, blendMode);
    }
}

// Shortens the segment to the clip, first in x with the ends ordered left to right, then in y with
// them ordered top to bottom. The ends may therefore come back exchanged. When it returns false,
// the arguments are unchanged.
bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    const double left = clip.x;
    const double top = clip.y;
    const double right = double(clip.x) + clip.width;
    const double bottom = double(clip.y) + clip.height;
    double lx = x1, ly = y1, rx = x2, ry = y2;
    if (lx > rx)
    {
        std::swap(lx, rx);
        std::swap(ly, ry);
    }
    if (lx < left)
    {
        if (left > rx)
        {
            return false;
        }
        // The divisor cannot be zero: lx is left of the edge and rx is on it or beyond. The other
        // three cuts have the same guarantee from their own tests.
        ly += (ry - ly) / (rx - lx) * (left - lx);
        lx = left;
    }
    if (rx >= right)
    {
        if (lx >= right)
        {
            return false;
        }
        // The end moves to the last column inside the clip. With the right edge at 100, a line
        // from (50, 0) to (150, 100) ends at (99, 49).
        ry += (ry - ly) / (rx - lx) * (right - 1 - rx);
        rx = right - 1;
    }
    if (ry < ly)
    {
        std::swap(lx, rx);
        std::swap(ly, ry);
    }
    if (ly < top)
    {
        if (top > ry)
        {
            return false;
        }
        lx += (rx - lx) / (ry - ly) * (top - ly);
        ly = top;
    }
    if (ry >= bottom)
    {
        if (ly >= bottom)
        {
            return false;
        }
        rx += (rx - lx) / (ry - ly) * (bottom - 1 - ry);
        ry = bottom - 1;
    }
    x1 = lx;
    y1 = ly;
    x2 = rx;
    y2 = ry;
    return true;
}

void Graphics::DrawImageAt(Image* image, int32_t x, int32_t y)
{
    if (image != nullptr)
    {
        DrawImagePart(image, x, y, Rect(0, 0, image->width, image->height));
    }
}

// Copies pixels unscaled. A source that overhangs the image's right or bottom end draws nothing,
// while one that starts before its left or top end is trimmed.
void Graphics::DrawImagePart(Image* image, int32_t x, int32_t y, const Rect& source)
{
    SourceCut cut;
    if (image == nullptr || ReachesPastImage(*image, source) || !CutSource(*image, source, cut))
    {
        return;
    }
    // Pixels cut from the source's start move the drawing along, so the rest stay in place: a
    // source starting at -3 and drawn at x 10 shows its column 0 at 13.
    const int32_t left = Clamp32(TranslatedX(x) + cut.left);
    const int32_t top = Clamp32(TranslatedY(y) + cut.top);
    const Rect drawn = Rect(left, top, cut.rect.width, cut.rect.height).Intersection(clip);
    if (drawn.width < 1 || drawn.height < 1)
    {
        return;
    }
    // What the clip hides on the left or top is skipped in the source too. If column 0 belongs at
    // 13 and the clip starts at 15, copying begins at column 2.
    const Rect part(cut.rect.x + drawn.x - left, cut.rect.y + drawn.y - top, drawn.width,
                    drawn.height);
    destination->BlitAt(image, drawn.x, drawn.y, part, ImageColor(), blendMode);
}

void Graphics::DrawImageMirrored(Image* image, int32_t x, int32_t y, const Rect& source)
{
    SourceCut cut;
    if (image == nullptr || ReachesPastImage(*image, source) || !CutSource(*image, source, cut))
    {
        return;
    }
    // What comes off the source's right end comes off the left of the mirrored picture.
    const int32_t left = Clamp32(TranslatedX(x) + cut.right);
    const int32_t top = Clamp32(TranslatedY(y) + cut.top);
    const Rect drawn = Rect(left, top, cut.rect.width, cut.rect.height).Intersection(clip);
    if (drawn.width < 1 || drawn.height < 1)
    {
        return;
    }
    // The picture runs backwards, so what the clip hides on the left comes off the source's right
    // end. For 10 columns placed at 20 with the clip starting at 23, columns 0 to 6 are copied.
    const Rect part(cut.rect.x + cut.rect.width + left - drawn.x - drawn.width,
                    cut.rect.y + drawn.y - top, drawn.width, drawn.height);
    destination->BlitMirrored(image, drawn.x, drawn.y, part, ImageColor(), blendMode);
}

void Graphics::DrawImageScaled(Image* image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (image != nullptr)
    {
        DrawImagePartScaled(image, Rect(x, y, w, h), Rect(0, 0, image->width, image->height));
    }
}

void Graphics::DrawImagePartScaled(Image* image, const Rect& dest, const Rect& source)
{
    DrawImagePartScaledMirrored(image, dest, source, false);
}

// Accepts a source that overhangs any side of the image and shrinks the destination in proportion.
// The clip goes to the blit instead of being applied here, as cutting the target would change the
// scale.
void Graphics::DrawImagePartScaledMirrored(Image* image, const Rect& dest, const Rect& source,
                                           bool mirror)
{
    SourceCut cut;
    if (image == nullptr || !CutSource(*image, source, cut))
    {
        return;
    }
    const Rect placed(TranslatedX(dest.x), TranslatedY(dest.y), dest.width, dest.height);
    // Mirroring puts the source's right end at the left of the destination, so the amounts cut
    // from the two ends change places.
    const int64_t before = mirror ? cut.right : cut.left;
    const int64_t after = mirror ? cut.left : cut.right;
    const Rect target = ScaleCut(placed, source, before, after, cut.top, cut.bottom);
    if (mirror)
    {
        destination->BlitStretchedMirrored(image, target, cut.rect, clip, ImageColor(), blendMode,
                                           nearestStretch);
    }
    else
    {
        destination->BlitStretched(image, target, cut.rect, clip, ImageColor(), blendMode,
                                   nearestStretch);
    }
}

void Graphics::DrawImageAtFloat(Image* image, float x, float y)
{
    if (image != nullptr)
    {
        DrawImagePartAtFloat(image, x, y, Rect(0, 0, image->width, image->height));
    }
}

// Unlike DrawImagePart, this trims a source that overhangs the right or bottom end instead of
// refusing it, and keeps the fractional position for the blit.
void Graphics::DrawImagePartAtFloat(Image* image, float x, float y, const Rect& source)
{
    SourceCut cut;
    if (image == nullptr || !CutSource(*image, source, cut))
    {
        return;
    }
    destination->BlitAtFloat(image, x + float(cut.left) + translateX,
                             y + float(cut.top) + translateY, cut.rect, clip, ImageColor(),
                             blendMode);
}

void Graphics::DrawImageRotated(Image* image, int32_t x, int32_t y, double angle,
                                const Rect* source)
{
    if (image == nullptr)
    {
        return;
    }
    const Rect whole(0, 0, image->width, image->height);
    const Rect& part = source != nullptr ? *source : whole;
    // Turns about the middle of the part, in whole pixels: a part 5 wide turns about column 2.
    DrawImageRotatedAtFloat(image, float(x), float(y), float(part.width / 2),
                            float(part.height / 2), angle, source);
}

void Graphics::DrawImageRotatedAbout(Image* image, int32_t x, int32_t y, int32_t centerX,
                                     int32_t centerY, double angle, const Rect* source)
{
    DrawImageRotatedAtFloat(image, float(x), float(y), float(centerX), float(centerY), angle,
                            source);
}

// The centre is measured from the source's top-left corner. If 3 columns come off the left, the
// position grows by 3 and a centre of 5 becomes 2, which is the same point on the destination.
void Graphics::DrawImageRotatedAtFloat(Image* image, float x, float y, float centerX, float centerY,
                                       double angle, const Rect* source)
{
    if (image == nullptr)
    {
        return;
    }
    SourceCut cut;
    const Rect whole(0, 0, image->width, image->height);
    if (!CutSource(*image, source != nullptr ? *source : whole, cut))
    {
        return;
    }
    // The cut rectangle turns about the same point as the whole one.
    destination->BlitRotated(image, x + float(cut.left) + translateX,
                             y + float(cut.top) + translateY, cut.rect, clip, ImageColor(),
                             blendMode, angle, centerX - float(cut.left), centerY - float(cut.top));
}

void Graphics::DrawImageWithMatrix(Image* image, const Matrix3x3& matrix, const Rect& source,
                                   float x, float y)
{
    SourceCut cut;
    if (image == nullptr || !CutSource(*image, source, cut))
    {
        return;
    }
    // The matrix maps points about the rectangle's centre; keep them where they were.
    Matrix3x3 moved = matrix;
    // Half the difference between the two cuts is how far the centre moved. A source 10 wide that
    // loses 4 columns on the left has its centre go from 5 to 7, so dx is 2.
    const float dx = float(cut.left - cut.right) * 0.5f;
    const float dy = float(cut.top - cut.bottom) * 0.5f;
    // Adds the shift ahead of the matrix, so it is turned and scaled with the picture. The third
    // row is included for matrices whose last row is not 0, 0, 1.
    moved.m02 += matrix.m00 * dx + matrix.m01 * dy;
    moved.m12 += matrix.m10 * dx + matrix.m11 * dy;
    moved.m22 += matrix.m20 * dx + matrix.m21 * dy;
    destination->BlitWithMatrix(image, x + translateX, y + translateY, moved, clip, ImageColor(),
                                blendMode, cut.rect, bilinear);
}

void Graphics::DrawImageTransformed(Image* image, LazyTransform& transform, float x, float y)
{
    if (image != nullptr)
    {
        DrawImageTransformedImpl(image, Rect(0, 0, image->width, image->height), transform, x, y,
                                 false);
    }
}

void Graphics::DrawImageTransformedAtFloat(Image* image, LazyTransform& transform, float x, float y)
{
    if (image != nullptr)
    {
        DrawImageTransformedImpl(image, Rect(0, 0, image->width, image->height), transform, x, y,
                                 true);
    }
}

void Graphics::DrawImagePartTransformed(Image* image, LazyTransform& transform, const Rect& source,
                                        float x, float y)
{
    DrawImageTransformedImpl(image, source, transform, x, y, false);
}

void Graphics::DrawImagePartTransformedAtFloat(Image* image, LazyTransform& transform,
                                               const Rect& source, float x, float y)
{
    DrawImageTransformedImpl(image, source, transform, x, y, true);
}

// Picks the simplest draw that can show the transform; the first test that holds decides. The
// position x, y is where the picture's centre goes before the transform's own translations. With
// floatPath the fractions are kept where the chosen draw accepts them.
void Graphics::DrawImageTransformedImpl(Image* image, const Rect& source, LazyTransform& transform,
                                        float x, float y, bool floatPath)
{
    if (image == nullptr)
    {
        return;
    }
    const float halfWidth = float(source.width) * 0.5f;
    const float halfHeight = float(source.height) * 0.5f;
    const LazyTransform& t = transform;
    // On the 3D screen, float draws take the matrix route even for a plain translation.
    if (t.fullMatrix || (is3DScreen && floatPath))
    {
        DrawImageWithMatrix(image, transform.GetMatrix(), source, x, y);
        return;
    }
    if (t.rotated)
    {
        // The pivot, measured from the source's top-left corner. The pre-translation moves the
        // picture against the pivot, so it is subtracted here, and the corner is then found by
        // stepping back from the pivot.
        const float centerX = halfWidth - t.preTranslateX;
        const float centerY = halfHeight - t.preTranslateY;
        const float px = x + t.postTranslateX - centerX + 0.5f;
        const float py = y + t.postTranslateY - centerY + 0.5f;
        if (floatPath)
        {
            DrawImageRotatedAtFloat(image, px, py, centerX, centerY, t.angle, &source);
        }
        else
        {
            DrawImageRotatedAbout(image, TruncateToInt32(px), TruncateToInt32(py),
                                  TruncateToInt32(centerX), TruncateToInt32(centerY), t.angle,
                                  &source);
        }
        return;
    }
    // The added half settles odd sizes on whole pixels: centred at 50, a picture 11 wide starts at
    // 45, and one 10 wide starts at 45.5, which truncates to 45.
    const float px = x + t.preTranslateX + t.postTranslateX - halfWidth + 0.5f;
    const float py = y + t.preTranslateY + t.postTranslateY - halfHeight + 0.5f;
    if (!t.scaled)
    {
        if (floatPath)
        {
            DrawImagePartAtFloat(image, px, py, source);
        }
        else
        {
            DrawImagePart(image, TruncateToInt32(px), TruncateToInt32(py), source);
        }
        return;
    }
    // An exact horizontal flip needs no stretching, so it is copied pixel for pixel, at a
    // whole-pixel position even on the float path.
    if (t.scaleX == -1.0f && t.scaleY == 1.0f)
    {
        DrawImageMirrored(image, TruncateToInt32(px), TruncateToInt32(py), source);
        return;
    }
    // A negative horizontal scale draws the stretched picture mirrored.
    const float w2 = std::fabs(t.scaleX * halfWidth);
    const float h2 = t.scaleY * halfHeight;
    // For a picture 10 wide, centred at 50 with a horizontal scale of -2, w2 is 10: the
    // destination starts at 40, is 20 wide and is drawn mirrored.
    const Rect dest(TruncateToInt32(x + t.postTranslateX - w2),
                    TruncateToInt32(y + t.postTranslateY - h2), TruncateToInt32(2.0f * w2),
                    TruncateToInt32(2.0f * h2));
    DrawImagePartScaledMirrored(image, dest, source, t.scaleX < 0.0f);
}

void Graphics::DrawTexturedTriangle(Image* image, const TexturedVertex& a, const TexturedVertex& b,
                                    const TexturedVertex& c)
{
    const TexturedVertex vertices[3] = {a, b, c};
    DrawTexturedTriangles(image, vertices, 1);
}

// Expects three vertices for each triangle, one triangle after another. The translation is passed
// on separately, so the vertices are not changed.
void Graphics::DrawTexturedTriangles(Image* image, const TexturedVertex* vertices,
                                     int32_t triangleCount)
{
    if (image == nullptr || vertices == nullptr || triangleCount < 1)
    {
        return;
    }
    destination->BlitTexturedTriangles(image, vertices, triangleCount, clip, ImageColor(),
                                       blendMode, translateX, translateY, bilinear);
}

void Graphics::DrawNinePatch(Image* image, const Rect& dest)
{
    if (image != nullptr)
    {
        DrawNinePatchPart(image, dest, Rect(0, 0, image->width, image->height));
    }
}

// Draws a frame from a picture cut into three columns and three rows. The corners keep their size,
// and the edges and the middle are filled by repeating tiles, not by stretching.
void Graphics::DrawNinePatchPart(Image* image, const Rect& dest, const Rect& whole)
{
    SourceCut cut;
    if (image == nullptr || whole.width <= 0 || whole.height <= 0 || !CutSource(*image, whole, cut))
    {
        return;
    }
    const Rect& s = cut.rect;
    // The middle takes what the division leaves over: 10 columns give corners of 3 and a middle of
    // 4. It is at least 1 wide and high, as the tile counts divide by it.
    const int32_t e = s.width / 3;
    const int32_t f = s.height / 3;
    const int32_t mw = s.width - 2 * e;
    const int32_t mh = s.height - 2 * f;
    const int64_t right = int64_t(dest.x) + dest.width - e;
    const int64_t bottom = int64_t(dest.y) + dest.height - f;
    DrawImagePart(image, dest.x, dest.y, Rect(s.x, s.y, e, f));
    DrawImagePart(image, Clamp32(right), dest.y, Rect(s.x + e + mw, s.y, e, f));
    DrawImagePart(image, dest.x, Clamp32(bottom), Rect(s.x, s.y + f + mh, e, f));
    DrawImagePart(image, Clamp32(right), Clamp32(bottom), Rect(s.x + e + mw, s.y + f + mh, e, f));

    const int64_t innerX = int64_t(dest.x) + e;
    const int64_t innerY = int64_t(dest.y) + f;
    const int64_t innerWidth = int64_t(dest.width) - 2 * e;
    const int64_t innerHeight = int64_t(dest.height) - 2 * f;

    // The copy's narrower clip cuts the last tile where the right-hand corners begin, while this
    // object's clip stays as it is.
    Graphics across(*this);
    across.NarrowClip(Clamp32(innerX), dest.y, Clamp32(innerWidth), dest.height);
    // The start is translated because the limit is a clip edge in destination coordinates. Tiles
    // beyond that edge are not counted, so a huge frame costs no more than its visible part in
    // that direction.
    const int64_t columns = TileCount(innerWidth, mw, TranslatedX(Clamp32(innerX)),
                                      int64_t(across.clip.x) + across.clip.width);
    DrawNinePatchRow(across, image, Rect(s.x + e, s.y, mw, f), innerX, dest.y, mw, columns);
    DrawNinePatchRow(across, image, Rect(s.x + e, s.y + f + mh, mw, f), innerX, bottom, mw,
                     columns);

    Graphics down(*this);
    down.NarrowClip(dest.x, Clamp32(innerY), dest.width, Clamp32(innerHeight));
    const int64_t rows = TileCount(innerHeight, mh, TranslatedY(Clamp32(innerY)),
                                   int64_t(down.clip.y) + down.clip.height);
    // Rows above the clip are still visited, and DrawImagePart discards them.
    for (int64_t j = 0; j < rows; ++j)
    {
        const int32_t y = Clamp32(innerY + j * mh);
        down.DrawImagePart(image, dest.x, y, Rect(s.x, s.y + f, e, mh));
        down.DrawImagePart(image, Clamp32(right), y, Rect(s.x + e + mw, s.y + f, e, mh));
    }

    Graphics centre(*this);
    centre.NarrowClip(Clamp32(innerX), Clamp32(innerY), Clamp32(innerWidth), Clamp32(innerHeight));
    for (int64_t j = 0; j < rows; ++j)
    {
        DrawNinePatchRow(centre, image, Rect(s.x + e, s.y + f, mw, mh), innerX, innerY + j * mh, mw,
                         columns);
    }
}

// Drawing goes through band, whose clip trims the tiles, not through this object. Positions are
// computed in 64 bits and clamped at the end.
void Graphics::DrawNinePatchRow(Graphics& band, Image* image, const Rect& source, int64_t x,
                                int64_t y, int32_t step, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
    {
        band.DrawImagePart(image, Clamp32(x + i * step), Clamp32(y), source);
    }
}

void Graphics::DrawText(const std::wstring& text, int32_t x, int32_t y)
{
    if (font == nullptr)
    {
        return;
    }
    // Fetched once, so the same observer is told before and after the text. Without a font neither
    // call is made.
    DrawObserver* observer = DrawObserver::Installed();
    if (observer != nullptr)
    {
        observer->TextDrawing(*this, text, x, y);
    }
    font->DrawText(*this, x, y, text, color, clip);
    if (observer != nullptr)
    {
        observer->TextDrawn(*this, text, x, y);
    }
}

int32_t Graphics::MeasureRun(const std::wstring& text)
{
    return font != nullptr && !text.empty() ? font->MeasureText(text) : 0;
}

// Writes or measures part of a text as runs of one colour and returns its width. When drawing, a
// colour code changes the current colour and it stays changed on return, so a caller that needs
// the old one must save it, as DrawWrappedText does.
int32_t Graphics::WriteTextLine(const std::wstring& text, int32_t x, int32_t y, int32_t width,
                                int32_t justification, bool draw, int32_t start, int32_t count,
                                int32_t entryColor)
{
    if (entryColor == kCurrentColor)
    {
        entryColor = static_cast<int32_t>(color.ToInt());
    }
    if (draw && (justification == kCenter || justification == kRight))
    {
        // Measures with drawing off and left alignment, so this call cannot recurse again. For a
        // width of 100 and text 60 wide, centring moves x by 20 and right alignment by 40.
        const int32_t measured =
            WriteTextLine(text, x, y, width, kLeft, false, start, count, entryColor);
        const int64_t room = int64_t(width) - measured;
        x = Clamp32(x + (justification == kCenter ? room / 2 : room));
    }
    const int64_t length = int64_t(text.size());
    const int64_t first = std::clamp<int64_t>(start, 0, length);
    // A negative count, or one that runs past the text, means up to the end.
    const int64_t end =
        count < 0 || int64_t(start) + count > length ? length : int64_t(start) + count;
    std::wstring pending;
    int32_t widthSoFar = 0;
    for (int64_t i = first; i < end;)
    {
        if (text[i] != TextColorCode::kCaret || !colorCodes)
        {
            pending.push_back(text[i++]);
            continue;
        }
        // A doubled caret stands for one literal caret and does not start a colour code.
        if (i + 1 < end && text[i + 1] == TextColorCode::kCaret)
        {
            pending.push_back(TextColorCode::kCaret);
            i += 2;
            continue;
        }
        // Too few characters remain for a whole code, so the rest is dropped. The run gathered
        // before it is still drawn and measured below.
        if (i > end - TextColorCode::kLength)
        {
            break;
        }
        const uint32_t rgb = TextColorCode::Read(text, size_t(i), uint32_t(entryColor));
        if (draw)
        {
            // The pending run belongs to the old colour, so it has to be drawn before the colour
            // changes. The new colour keeps the current alpha.
            DrawText(pending, x + widthSoFar, y);
            SetDrawColor(Color(int32_t(rgb >> 16 & 0xFF), int32_t(rgb >> 8 & 0xFF),
                               int32_t(rgb & 0xFF), color.alpha));
        }
        widthSoFar += MeasureRun(pending);
        pending.clear();
        i += TextColorCode::kLength;
    }
    if (draw)
    {
        DrawText(pending, x + widthSoFar, y);
    }
    return widthSoFar + MeasureRun(pending);
}

// Writes at most count characters without passing limit: start 8, count 5 and limit 10 write 2. It
// returns -1 when there is nothing to write, which callers can tell from a width of 0.
int32_t Graphics::WriteTextSegment(int32_t count, int32_t limit, int32_t start,
                                   const std::wstring& text, int32_t x, int32_t y, int32_t width,
                                   int32_t justification, int32_t entryColor)
{
    if (int64_t(start) + count > limit)
    {
        count = Clamp32(int64_t(limit) - start);
    }
    if (count <= 0)
    {
        return -1;
    }
    return WriteTextLine(text, x, y, width, justification, true, start, count, entryColor);
}

// Breaks text at spaces and newlines to fit the rectangle's width, draws the lines and returns the
// height they take. The rectangle's height is not used, so the text may run below it.
int32_t Graphics::DrawWrappedText(const std::wstring& text, const Rect& rect, int32_t lineSpacing,
                                  int32_t justification)
{
    if (font == nullptr)
    {
        return 0;
    }
    const Color saved = color;
    // Taken once, before any colour code is met, so codes on later lines are read against the
    // colour the whole text began with.
    uint32_t entry = color.ToInt();
    if (entry >> 24 == 0xFF)
    {
        entry &= 0xFFFFFFu;
    }
    const int32_t entryColor = static_cast<int32_t>(entry);
    if (lineSpacing == kFontLineSpacing)
    {
        lineSpacing = font->LineAdvance();
    }
    const int32_t length = Clamp32(int64_t(text.size()));
    // Baselines are counted from the top of the rectangle; the first lies below it by the ascent
    // without its padding.
    int32_t baseline = font->Ascent() - font->AscentPadding();
    int32_t lineStart = 0;
    int32_t lastBreak = -1;
    int64_t lineWidth = 0;
    wchar_t previous = 0;
    wchar_t examined = 0;
    const int64_t bandTop = clip.y;
    // Reaches one line further down because glyphs rise above their baseline. With a clip from 100
    // to 200 and a spacing of 20, baselines from 100 to 219 are drawn.
    const int64_t bandBottom = int64_t(clip.y) + clip.height + lineSpacing;
    for (int32_t i = 0; i < length;)
    {
        if (text[i] == TextColorCode::kCaret && colorCodes && i + 1 < length)
        {
            if (text[i + 1] != TextColorCode::kCaret)
            {
                // A colour code takes no width. For a doubled caret, the step below moves to the
                // second one so that a single caret is measured.
                i += TextColorCode::kLength;
                continue;
            }
            ++i;
        }
        const wchar_t c = text[i];
        examined = c;
        if (c == L' ')
        {
            lastBreak = i;
        }
        else if (c == L'\n')
        {
            lastBreak = i;
            // Pushes the line past its width so that the newline goes through the same breaking
            // code as a line that is too long.
            lineWidth = int64_t(rect.width) + 1;
        }
        lineWidth += font->MeasureCharAfter(c, previous);
        previous = c;
        if (lineWidth <= rect.width)
        {
            ++i;
            continue;
        }
        const int32_t lineY = Clamp32(int64_t(rect.y) + baseline);
        if (lastBreak < 0)
        {
            if (i == lineStart)
            {
                // Takes a character that is wider than the whole line, as otherwise the loop would
                // stay at the same place. In other cases the line ends before character i, which
                // starts the next one.
                ++i;
            }
            if (WriteTextSegment(i - lineStart, length, lineStart, text, rect.x, lineY, rect.width,
                                 justification, entryColor) < 0)
            {
                break;
            }
        }
        else
        {
            const int64_t shown = TranslatedY(lineY);
            if (shown >= bandTop && shown < bandBottom)
            {
                // The result is ignored: an empty line between two newlines writes nothing, yet
                // must still move the baseline down.
                WriteTextSegment(lastBreak - lineStart, length, lineStart, text, rect.x, lineY,
                                 rect.width, justification, entryColor);
            }
            // Goes back to just after the break, so the characters of the unfinished word are
            // measured again for the next line.
            i = lastBreak + 1;
            if (text[lastBreak] != L'\n')
            {
                // Spaces after a wrap are dropped so that the next line starts with a word; those
                // after a newline are kept as indentation.
                while (i < length && text[i] == L' ')
                {
                    ++i;
                }
            }
        }
        baseline += lineSpacing;
        lineStart = i;
        lastBreak = -1;
        lineWidth = 0;
        previous = 0;
    }
    if (lineStart < length)
    {
        // Whatever is left fitted the width without a break, so it forms the last line.
        if (WriteTextSegment(length - lineStart, length, lineStart, text, rect.x,
                             Clamp32(int64_t(rect.y) + baseline), rect.width, justification,
                             entryColor) >= 0)
        {
            baseline += lineSpacing;
        }
    }
    else if (examined == L'\n')
    {
        // A text that ends in a newline counts one more, empty line.
        baseline += lineSpacing;
    }
    color = saved;
    // The baseline has moved one line too far, so one spacing is taken back. With ascent 12,
    // padding 2, descent 3 and spacing 15, two lines give 10 + 30 + 3 - 15 = 28.
    return baseline + font->Descent() - lineSpacing;
}

int32_t Graphics::DrawWrappedTextAt(const std::wstring& text, int32_t x, int32_t y, int32_t width,
                                    int32_t lineSpacing, int32_t justification)
{
    if (font == nullptr)
    {
        return 0;
    }
    // Here y is the first baseline, so the top is set to cancel what DrawWrappedText adds: with
    // ascent 12 and padding 2, a y of 100 gives a top of 90.
    const int32_t top = Clamp32(int64_t(y) + font->AscentPadding() - font->Ascent());
    return DrawWrappedText(text, Rect(x, top, width, 0), lineSpacing, justification);
}

// Runs the real wrapping code on the empty image, so the height follows the same line breaks as
// drawing. Only the font is taken from the given graphics; without one the height is 0.
int32_t Graphics::MeasureWrappedHeight(const Graphics& graphics, int32_t width,
                                       const std::wstring& text, int32_t lineSpacing)
{
    Graphics measuring(nullptr);
    measuring.SetTextFont(graphics.TextFont());
    return measuring.DrawWrappedText(text, Rect(0, 0, width, 0), lineSpacing, kLeft);
}

} // namespace Vorn
