/*
 * Declares the drawing context through which shapes, images and text reach a destination image.
 * Its settings are the fields inherited from GraphicsState; the inline setters only write those
 * fields, so a change reaches later drawing calls and leaves pixels already drawn alone. SaveState
 * and RestoreState work with whole copies of that state held in savedStates, while Clone and the
 * copy constructor give a separate context. The destination and the font are plain pointers that
 * the context does not delete, so both must outlive their use here.
 */
#pragma once

#include "framework/graphics/GraphicsState.h"
#include "framework/rasterizer/TexturedVertex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

// Both types appear below only as references, so a forward declaration is enough.
struct LazyTransform;
struct Matrix3x3;

// The 0 x 0 image that a context without a destination draws into.
Image& EmptyImage();

// The drawing context: binds one destination image, translates, clips, picks the
// colour and makes one call on the destination (or on the font) per drawing call.
// Source rectangles are cut to their image before anything is drawn; negative
// source sizes draw nothing.
class Graphics : public GraphicsState
{
public:
    // Justifications of a text line.
    static constexpr int32_t kLeft = -1;
    static constexpr int32_t kCenter = 0;
    static constexpr int32_t kRight = 1;
    // Entry colour meaning "the current colour".
    static constexpr int32_t kCurrentColor = -1;
    // Line spacing meaning "the font's line advance".
    static constexpr int32_t kFontLineSpacing = -1;

    // Explicit, so that an Image pointer does not turn into a context unnoticed in a call that
    // takes a Graphics.
    explicit Graphics(Image* destination = nullptr);
    // Declaring the copy constructor suppresses the implicit move constructor, so std::move on a
    // context still copies it.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics() = default;

    // The caller owns the new context. The virtual destructor above lets it be deleted through
    // this base pointer.
    std::unique_ptr<Graphics> Clone() const;
    // The states are kept in a vector, so several can be held at once. Each one includes the
    // destination and font pointers, which must still be valid when RestoreState brings them back.
    void SaveState();
    void RestoreState();

    Font* TextFont() const { return font; }
    // Keeps the pointer only; deleting the font while it is set here leaves the context with a
    // dangling pointer.
    void SetTextFont(Font* newFont) { font = newFont; }
    // Gives the live colour, not a copy. Writing through the reference changes the current colour,
    // and a reference that is held on to also sees later changes, such as those made by colour
    // codes in a text line.
    Color& DrawColor() { return color; }
    void SetDrawColor(const Color& newColor) { color = newColor; }
    BlendMode CurrentBlendMode() const { return blendMode; }
    void SetBlendMode(BlendMode mode) { blendMode = mode; }
    bool TintImages() const { return tintImages; }
    void SetTintImages(bool tint) { tintImages = tint; }
    void SetNearestStretch(bool nearest) { nearestStretch = nearest; }
    void SetBilinear(bool filter) { bilinear = filter; }
    void SetColorCodes(bool interpret) { colorCodes = interpret; }

    void TranslateBy(int32_t x, int32_t y);
    void SetClip(int32_t x, int32_t y, int32_t w, int32_t h);
    void SetClip(const Rect& rect) { SetClip(rect.x, rect.y, rect.width, rect.height); }
    void NarrowClip(int32_t x, int32_t y, int32_t w, int32_t h);

    void FillRectangle(int32_t x, int32_t y, int32_t w, int32_t h);
    void FillRectangle(const Rect& rect) { FillRectangle(rect.x, rect.y, rect.width, rect.height); }
    void OutlineRectangle(int32_t x, int32_t y, int32_t w, int32_t h);
    void OutlineRectangle(const Rect& rect)
    {
        OutlineRectangle(rect.x, rect.y, rect.width, rect.height);
    }
    void DrawLineSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The end points are passed by reference and may be changed in place, so a caller that still
    // needs the unclipped line must keep its own copy. The context itself is const here.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

    void DrawImageAt(Image* image, int32_t x, int32_t y);
    void DrawImagePart(Image* image, int32_t x, int32_t y, const Rect& source);
    void DrawImageMirrored(Image* image, int32_t x, int32_t y, const Rect& source);
    void DrawImageScaled(Image* image, int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawImagePartScaled(Image* image, const Rect& dest, const Rect& source);
    void DrawImagePartScaledMirrored(Image* image, const Rect& dest, const Rect& source,
                                     bool mirror);
    void DrawImageAtFloat(Image* image, float x, float y);
    void DrawImagePartAtFloat(Image* image, float x, float y, const Rect& source);
    void DrawImageRotated(Image* image, int32_t x, int32_t y, double angle,
                          const Rect* source = nullptr);
    void DrawImageRotatedAbout(Image* image, int32_t x, int32_t y, int32_t centerX,
                               int32_t centerY, double angle, const Rect* source = nullptr);
    void DrawImageRotatedAtFloat(Image* image, float x, float y, float centerX, float centerY,
                                 double angle, const Rect* source = nullptr);
    void DrawImageWithMatrix(Image* image, const Matrix3x3& matrix, const Rect& source, float x,
                             float y);
    // The transform is taken by non-const reference, so a const one cannot be passed here or to
    // the three calls that follow.
    void DrawImageTransformed(Image* image, LazyTransform& transform, float x, float y);
    void DrawImageTransformedAtFloat(Image* image, LazyTransform& transform, float x, float y);
    void DrawImagePartTransformed(Image* image, LazyTransform& transform, const Rect& source,
                                  float x, float y);
    void DrawImagePartTransformedAtFloat(Image* image, LazyTransform& transform,
                                         const Rect& source, float x, float y);
    void DrawTexturedTriangle(Image* image, const TexturedVertex& a, const TexturedVertex& b,
                              const TexturedVertex& c);
    void DrawTexturedTriangles(Image* image, const TexturedVertex* vertices,
                               int32_t triangleCount);
    void DrawNinePatch(Image* image, const Rect& dest);
    void DrawNinePatchPart(Image* image, const Rect& dest, const Rect& source);

    void DrawText(const std::wstring& text, int32_t x, int32_t y);
    // Draws (or with draw off only measures) one line with colour codes; returns
    // its width. The colour the last code set stays current.
    int32_t WriteTextLine(const std::wstring& text, int32_t x, int32_t y, int32_t width,
                          int32_t justification, bool draw, int32_t start = 0,
                          int32_t count = -1, int32_t entryColor = kCurrentColor);
    int32_t WriteTextSegment(int32_t count, int32_t limit, int32_t start,
                             const std::wstring& text, int32_t x, int32_t y, int32_t width,
                             int32_t justification, int32_t entryColor);
    // Word-wraps the text into the rectangle's width; returns the block's height.
    int32_t DrawWrappedText(const std::wstring& text, const Rect& rect,
                            int32_t lineSpacing = kFontLineSpacing,
                            int32_t justification = kLeft);
    int32_t DrawWrappedTextAt(const std::wstring& text, int32_t x, int32_t y, int32_t width,
                              int32_t lineSpacing = kFontLineSpacing,
                              int32_t justification = kLeft);
    // Takes the context as const, so measuring leaves the caller's colour, clip and saved states
    // as they were, unlike the wrapped drawing calls, which are not const.
    static int32_t MeasureWrappedHeight(const Graphics& graphics, int32_t width,
                                        const std::wstring& text,
                                        int32_t lineSpacing = kFontLineSpacing);

    // Destination pixel of a context coordinate.
    int32_t TranslatedX(int32_t x) const;
    // The translation is stored as float but the result is a whole number, so a fractional shift
    // cannot survive in it.
    int32_t TranslatedY(int32_t y) const;

private:
    const Color& ImageColor() const;
    void DrawImageTransformedImpl(Image* image, const Rect& source, LazyTransform& transform,
                                  float x, float y, bool floatPath);
    // Position and count are 64-bit although the step is 32-bit: a start near 2147483647 plus a
    // step of 100 would overflow 32 bits, but fits here.
    void DrawNinePatchRow(Graphics& band, Image* image, const Rect& source, int64_t x, int64_t y,
                          int32_t step, int64_t count);
    int32_t MeasureRun(const std::wstring& text);

    // Each entry is only the GraphicsState part of a context, so a saved state never contains a
    // stack of its own. A field added to GraphicsState is carried along without a change here.
    std::vector<GraphicsState> savedStates;
};

} // namespace Vorn
