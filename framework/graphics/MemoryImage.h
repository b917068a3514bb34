#pragma once

#include "framework/graphics/Image.h"
#include "framework/rasterizer/RasterPixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vorn
{

class CopyRoom;
class ImageHost;
class NativeDisplay;
class TextureGrid;

// An image whose pixels live in memory: ARGB words, or a palette picture, or after a
// discard only a display-format copy or a texture; derived tables are built on demand.
class MemoryImage : public Image
{
public:
    // Written after the last pixel so that neighbour reads with weight 0 stay inside.
    static constexpr uint32_t kGuardWord = 0x4BEEFADE;
    static constexpr int kPaletteSize = 256;
    // The copies made to draw a picture take at most this much a pixel: the display-format
    // pixels, two run tables and a display surface in software, or its textures in 3-D.
    static constexpr size_t kMostCopyBytesPerPixel = 10;

    // Pixel rows start on a cache line so that wide loads of whole lines do not split.
    struct PixelsDelete
    {
        void operator()(uint32_t* pixels) const;
    };
    using PixelArray = std::unique_ptr<uint32_t[], PixelsDelete>;

    PixelArray bits;
    int32_t changeCount = 0;
    TextureGrid* textureRecord = nullptr; // owned by the texture layer
    uint32_t textureHints = 0;
    std::unique_ptr<uint32_t[]> colorTable;
    std::unique_ptr<uint8_t[]> colorIndices;
    bool alphaFlagsForced = false;
    bool hasTransparency = false;
    bool hasAlpha = false;
    bool changesOften = false;
    bool discardPixels = false;
    bool wantPalette = false;
    std::unique_ptr<uint32_t[]> displayPixels;
    std::unique_ptr<uint8_t[]> alphaRuns;
    std::unique_ptr<uint8_t[]> additiveRuns;
    bool pixelsChanged = false;
    ImageHost* app = nullptr;
    // Told about the copies made for drawing; not taken over by a copy of the image.
    CopyRoom* copyRoom = nullptr;

    MemoryImage();
    explicit MemoryImage(ImageHost* host);
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // width x height, 0 for an empty or negative size.
    size_t PixelCount() const;
    // The bytes the copies made to draw the image take now: display-format pixels, run tables,
    // textures.
    virtual size_t CopyBytes() const;
    // Asks the copy room for room before a copy of that many bytes is made.
    void RoomForCopy(size_t bytes);
    // Tells the copy room what the copies take after they were made or dropped.
    void NoteCopies();

    void FillRectangle(const Rect& rect, const Color& color, BlendMode mode) override;
    void ClearRectangle(const Rect& rect) override;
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
    void BlitMirrored(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                      BlendMode mode) override;
    void BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& sourceRect,
                               const Rect& clip, const Color& color, BlendMode mode,
                               bool fastStretch) override;
    void BlitWithMatrix(Image* source, float x, float y, const Matrix3x3& matrix, const Rect& clip,
                        const Color& color, BlendMode mode, const Rect& sourceRect,
                        bool bilinear) override;
    void BlitTexturedTriangles(Image* source, const TexturedVertex* triangles, int triangleCount,
                               const Rect& clip, const Color& color, BlendMode mode, float tx,
                               float ty, bool bilinear) override;

    virtual uint32_t* DisplayFormatPixels(const NativeDisplay& display);
    virtual const uint8_t* AlphaRunTable();
    virtual const uint8_t* AdditiveRunTable(const NativeDisplay& display);
    virtual void DiscardPixels();
    virtual void FreeSoftwareCaches();
    virtual void FreeTextures();
    virtual void FreeAllCaches();
    virtual void ReapplyStorageOptions();
    virtual void MarkPixelsChanged();
    virtual void RecomputeAlphaFlags();
    virtual void FreeDerivedData();
    virtual void ClearPixels();
    // The caller keeps the source pixels.
    virtual void ReplacePixels(const uint32_t* source, int32_t w, int32_t h, bool recomputeAlpha);
    virtual void Allocate(int32_t w, int32_t h);
    virtual uint32_t* ArgbPixels();
    virtual void ForceAlphaFlags(bool transparency, bool alpha);
    virtual void SetChangesOften(bool often);
    virtual bool ConvertToPalette();

    // The pixel layout handed to the triangle rasterizer when drawing into this image.
    RasterPixelFormat RasterFormat() const;

private:
    PixelArray NewBits() const;
    // Horizontal and vertical lines are fills; true when the line was one.
    bool LineAsFill(double x1, double y1, double x2, double y2, const Color& color, BlendMode mode);
    void Stretch(Image* source, const Rect& destRect, const Rect& sourceRect, const Rect& clip,
                 const Color& color, bool nearest, bool mirrored);
    void BlitOneToOne(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                      BlendMode mode, bool mirrored);
    void FreeCaches(bool keepAlphaRuns);

    size_t displayCount = 0; // words in displayPixels
    size_t countedCopyBytes = 0;
};

} // namespace Vorn
