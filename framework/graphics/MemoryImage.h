#pragma once

#include "framework/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Vorn
{

class ImageHost;
class NativeDisplay;
struct TextureGrid;

// An image whose pixels live in memory: ARGB words, or a palette picture, or after a
// discard only a display-format copy or a texture; derived tables are built on demand.
class MemoryImage : public Image
{
public:
    // Written after the last pixel so that neighbour reads with weight 0 stay inside.
    static constexpr uint32_t kGuardWord = 0x4BEEFADE;
    static constexpr int kPaletteSize = 256;

    std::unique_ptr<uint32_t[]> bits;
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

    MemoryImage();
    explicit MemoryImage(ImageHost* host);
    MemoryImage(const MemoryImage& other);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // width x height, 0 for an empty or negative size.
    size_t PixelCount() const;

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

private:
    std::unique_ptr<uint32_t[]> NewBits() const;
    void FreeCaches(bool keepAlphaRuns);
};

} // namespace Vorn
