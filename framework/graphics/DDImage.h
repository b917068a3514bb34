#pragma once

#include "framework/graphics/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/display/SurfaceDesc.h"

#include <cstdint>

namespace Vorn
{

// A memory image that can also keep its pixels in a surface of its display. While the
// surface exists it is the authoritative store. Each drawing entry goes to memory when the
// image must keep alpha (or is drawn to bits), else to the locked surface.
class DDImage : public MemoryImage
{
public:
    DDInterface* display = nullptr;
    SurfacePtr surface;
    bool attachedSurface = false;
    bool noSoftwareAccess = false;
    bool videoMemory = false;
    bool firstPixelColorKey = false;
    bool wantsSurface = false;
    bool drawToBits = false;
    int32_t lockCount = 0;
    Platform::SurfaceDesc lockedDesc;

    // On the application's display.
    DDImage();
    explicit DDImage(DDInterface* display);
    ~DDImage() override;

    bool Is3DScreenImage() const;
    // The display goes away: the pixels are read back and the image stays in memory.
    void DetachFromDisplay();
    Platform::Surface* GetSurface();
    bool CreateSurface();
    void DropSurface();
    // The surface, taken from the image, when it only copies pixels the image keeps in
    // memory (not attached, not locked); null, and the image unchanged, otherwise. The copy
    // room still counts it until the image's copies change next.
    SurfacePtr TakeSurfaceCopy();
    // What a surface made now would copy: this picture as its pixels and key are now.
    SpareSurfaces::Copy SurfaceCopyOf() const
    {
        return {this, pixelStamp, hasTransparency, firstPixelColorKey};
    }
    // Frees the memory forms, but only while a surface holds the pixels.
    void FreeAllButSurface();
    bool LockSurface();
    bool UnlockSurface();
    void AttachSurface(const SurfacePtr& attached);
    void PreferVideoMemory(bool video);
    bool ApplyFirstPixelColorKey();

    bool FillPolygonAccelerated(const PolygonPoint* points, int count, const Rect& clip,
                                const Color& color, BlendMode mode, int tx, int ty,
                                int reserved) override;
    void FillRectangle(const Rect& rect, const Color& color, BlendMode mode) override;
    void DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color,
                         BlendMode mode) override;
    void DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color,
                        BlendMode mode) override;
    void FillSpansWithCoverage(const Span* spans, int count, const Color& color, BlendMode mode,
                               const uint8_t* coverage, int coverageX, int coverageY,
                               int coveragePitch, int reserved) override;
    void BlitAt(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                BlendMode mode) override;
    void BlitAtFloat(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                     const Color& color, BlendMode mode) override;
    void BlitRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                     const Color& color, BlendMode mode, double angle, float centerX,
                     float centerY) override;
    void BlitStretched(Image* source, const Rect& destRect, const Rect& sourceRect,
                       const Rect& clip, const Color& color, BlendMode mode,
                       bool fastStretch) override;
    void BlitWithMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                        const Color& color, BlendMode mode, const Rect& sourceRect,
                        bool bilinear) override;
    void BlitTexturedTriangles(Image* source, const TexturedVertex* triangles, int triangleCount,
                               const Rect& clip, const Color& color, BlendMode mode, float tx,
                               float ty, bool bilinear) override;
    void BlitMirrored(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                      BlendMode mode) override;
    void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& sourceRect,
                               const Rect& clip, const Color& color, BlendMode mode,
                               bool fastStretch) override;

    // The memory copies and the surface (not one attached from the display).
    size_t CopyBytes() const override;
    void FreeSoftwareCaches() override;
    void DiscardPixels() override;
    void FreeAllCaches() override;
    void ReapplyStorageOptions() override;
    void MarkPixelsChanged() override;
    void RecomputeAlphaFlags() override;
    void FreeDerivedData() override;
    void Allocate(int32_t w, int32_t h) override;
    uint32_t* ArgbPixels() override;
    bool ConvertToPalette() override;

    // The surface loops; each locks the surface itself.
    void SurfaceFillNormal(const Rect& rect, const Color& color);
    void SurfaceFillAdditive(const Rect& rect, const Color& color);
    void SurfaceLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void SurfaceLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void SurfaceSmoothLineNormal(double x1, double y1, double x2, double y2, const Color& color);
    void SurfaceSmoothLineAdditive(double, double, double, double, const Color&) {}
    void SurfaceBlitNormal(Image* source, int x, int y, const Rect& sourceRect, const Color& color);
    void SurfaceBlitAdditive(Image* source, int x, int y, const Rect& sourceRect,
                             const Color& color);
    void SurfaceBlitMirroredNormal(Image* source, int x, int y, const Rect& sourceRect,
                                   const Color& color);
    void SurfaceBlitMirroredAdditive(Image* source, int x, int y, const Rect& sourceRect,
                                     const Color& color);

    // The copy handed to the surfaces themselves (keyed when the source has transparency).
    void HardwareBlit(DDImage* source, int x, int y, const Rect& sourceRect);

    // The memory path: drawn to bits, has alpha, or has transparency without the
    // first-pixel key (keyed transparency counts when strictKey), or the display is 3-D.
    bool TakesMemoryPath(bool strictKey);

private:
    // A new surface holding the pixels; the copy room is told by the caller, outside the
    // display's lock.
    bool MakeSurface();
    // A zeroed ARGB array of the image's size, stored as its pixels.
    uint32_t* EmptyBits();
    // The rasterizer's layout of the locked surface; known is false for other 16-bit layouts.
    RasterPixelFormat SurfaceRasterFormat(bool& known) const;
    bool DisplayIs3D() const;
    // The 3-D screen image's blits go to the device.
    D3DInterface& Device() const { return *display->d3d; }
    // On the 3-D screen: the spans filled into a temporary image, which is then blitted.
    void FillSpansThroughImage(const Span* spans, int count, const Color& color, BlendMode mode,
                               const uint8_t* coverage, int coverageX, int coverageY,
                               int coveragePitch);
    bool IsCursorImage() const;
    void SurfaceBlit(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                     bool additive, bool mirrored);
};

// False for images that are not DDImages.
bool Is3DScreenImage(Image* image);

} // namespace Vorn
