#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageHost.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/PaletteBuilder.h"
#include "framework/graphics/RunTable.h"

#include <algorithm>
#include <cstring>

namespace Vorn
{

namespace
{

template <class T> std::unique_ptr<T[]> CopyArray(const std::unique_ptr<T[]>& from, size_t count)
{
    if (!from)
        return nullptr;
    auto copy = std::make_unique<T[]>(count);
    std::copy_n(from.get(), count, copy.get());
    return copy;
}

// One channel of a colour, premultiplied and placed in a display field.
uint32_t ToDisplayField(uint32_t value, uint32_t alpha, int32_t mask, int32_t bits, int32_t shift)
{
    const uint32_t premultiplied = (value * (alpha + 1)) >> 8;
    const int32_t drop = 8 - std::clamp(bits, 0, 8);
    return ((premultiplied >> drop) << shift) & uint32_t(mask);
}

// One display field turned back into an 8-bit channel.
uint32_t FromDisplayField(uint32_t pixel, uint32_t alpha, int32_t mask, int32_t bits, int32_t shift)
{
    const uint32_t m = uint32_t(mask);
    return ((((pixel & m) << 8) / (alpha + 1)) & m) << 8 >> (shift + bits);
}

uint32_t ToDisplayPixel(uint32_t argb, const NativeDisplay& d)
{
    const uint32_t a = argb >> 24;
    return ToDisplayField((argb >> 16) & 0xFF, a, d.redMask, d.redBits, d.redShift) |
           ToDisplayField((argb >> 8) & 0xFF, a, d.greenMask, d.greenBits, d.greenShift) |
           ToDisplayField(argb & 0xFF, a, d.blueMask, d.blueBits, d.blueShift) | (a << 24);
}

uint32_t FromDisplayPixel(uint32_t pixel, const NativeDisplay& d)
{
    const uint32_t a = pixel >> 24;
    return (a << 24) | (FromDisplayField(pixel, a, d.redMask, d.redBits, d.redShift) << 16) |
           (FromDisplayField(pixel, a, d.greenMask, d.greenBits, d.greenShift) << 8) |
           FromDisplayField(pixel, a, d.blueMask, d.blueBits, d.blueShift);
}

} // namespace

MemoryImage::MemoryImage() : MemoryImage(ImageHost::Current()) {}

MemoryImage::MemoryImage(ImageHost* host) : app(host)
{
    if (app)
        app->RegisterImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), changeCount(other.changeCount), textureHints(other.textureHints),
      alphaFlagsForced(other.alphaFlagsForced), hasTransparency(other.hasTransparency),
      hasAlpha(other.hasAlpha), changesOften(other.changesOften),
      discardPixels(other.discardPixels), wantPalette(other.wantPalette),
      pixelsChanged(other.pixelsChanged), app(other.app)
{
    const size_t count = other.PixelCount();
    auto& source = const_cast<MemoryImage&>(other);
    if (!other.bits && !other.colorTable)
    {
        // Rebuild the other's pixels for the copy, then let it keep its own form.
        source.ArgbPixels();
        bits = CopyArray(source.bits, count + 1);
        source.bits.reset();
    }
    else
    {
        bits = CopyArray(other.bits, count + 1);
    }
    colorTable = CopyArray(other.colorTable, kPaletteSize);
    colorIndices = CopyArray(other.colorIndices, count);
    displayPixels = CopyArray(other.displayPixels, other.colorTable ? kPaletteSize : count);
    alphaRuns = CopyArray(other.alphaRuns, count);
    additiveRuns = CopyArray(other.additiveRuns, count);
    if (app)
        app->RegisterImage(this);
}

MemoryImage::~MemoryImage()
{
    if (app)
        app->UnregisterImage(this);
}

size_t MemoryImage::PixelCount() const
{
    if (width <= 0 || height <= 0)
        return 0;
    return size_t(width) * size_t(height);
}

std::unique_ptr<uint32_t[]> MemoryImage::NewBits() const
{
    const size_t count = PixelCount();
    auto fresh = std::make_unique_for_overwrite<uint32_t[]>(count + 1);
    fresh[count] = kGuardWord;
    return fresh;
}

uint32_t* MemoryImage::DisplayFormatPixels(const NativeDisplay& display)
{
    if (displayPixels)
        return displayPixels.get();
    RecomputeAlphaFlags();
    if (colorTable)
    {
        displayPixels = std::make_unique<uint32_t[]>(kPaletteSize);
        for (int i = 0; i < kPaletteSize; ++i)
            displayPixels[i] = ToDisplayPixel(colorTable[i], display);
        return displayPixels.get();
    }
    const uint32_t* argb = ArgbPixels();
    const size_t count = PixelCount();
    displayPixels = std::make_unique<uint32_t[]>(count);
    for (size_t i = 0; i < count; ++i)
        displayPixels[i] = ToDisplayPixel(argb[i], display);
    return displayPixels.get();
}

const uint8_t* MemoryImage::AlphaRunTable()
{
    RecomputeAlphaFlags();
    if (alphaRuns)
        return alphaRuns.get();
    alphaRuns = std::make_unique<uint8_t[]>(PixelCount());
    uint8_t* runs = alphaRuns.get();
    if (colorIndices && colorTable)
    {
        const uint8_t* indices = colorIndices.get();
        const uint32_t* table = colorTable.get();
        RunTable::Build(runs, width, height,
                        [&](size_t i) { return RunTable::AlphaClass(table[indices[i]] >> 24); });
    }
    else
    {
        const uint32_t* pixels = displayPixels ? displayPixels.get() : ArgbPixels();
        RunTable::Build(runs, width, height,
                        [&](size_t i) { return RunTable::AlphaClass(pixels[i] >> 24); });
    }
    return runs;
}

const uint8_t* MemoryImage::AdditiveRunTable(const NativeDisplay& display)
{
    if (additiveRuns)
        return additiveRuns.get();
    const uint32_t* table = DisplayFormatPixels(display);
    additiveRuns = std::make_unique<uint8_t[]>(PixelCount());
    const bool indexed = colorTable && colorIndices;
    const uint8_t* indices = colorIndices.get();
    RunTable::Build(additiveRuns.get(), width, height,
                    [&](size_t i)
                    {
                        const uint32_t value = indexed ? table[indices[i]] : table[i];
                        return (value & 0xFFFFFF) == 0 ? 0 : 1;
                    });
    return additiveRuns.get();
}

void MemoryImage::DiscardPixels()
{
    discardPixels = true;
    if (app && app->Is3DAccelerated())
    {
        if (!textureRecord)
            return;
        bits.reset();
        colorIndices.reset();
        colorTable.reset();
        return;
    }
    if (!bits && !colorIndices)
        return;
    // Without a display there is no format to keep the picture in: it stays as it is.
    const NativeDisplay* display = app ? app->GetDisplay() : nullptr;
    if (!display)
        return;
    DisplayFormatPixels(*display);
    bits.reset();
    if (textureRecord)
    {
        colorIndices.reset();
        colorTable.reset();
    }
}

void MemoryImage::FreeCaches(bool keepAlphaRuns)
{
    if (!bits && !colorIndices)
        ArgbPixels();
    displayPixels.reset();
    additiveRuns.reset();
    if (!keepAlphaRuns)
        alphaRuns.reset();
}

void MemoryImage::FreeSoftwareCaches()
{
    FreeCaches(false);
}

void MemoryImage::FreeDerivedData()
{
    FreeCaches(true);
}

void MemoryImage::FreeTextures()
{
    if (app)
        app->DropImageTextures(this);
}

void MemoryImage::FreeAllCaches()
{
    FreeSoftwareCaches();
    FreeTextures();
}

void MemoryImage::ReapplyStorageOptions()
{
    if (wantPalette)
        ConvertToPalette();
    if (discardPixels)
        DiscardPixels();
}

void MemoryImage::MarkPixelsChanged()
{
    ++changeCount;
    pixelsChanged = true;
    displayPixels.reset();
    alphaRuns.reset();
    additiveRuns.reset();
}

void MemoryImage::RecomputeAlphaFlags()
{
    if (!pixelsChanged || alphaFlagsForced)
        return;
    hasAlpha = false;
    const uint32_t* pixels = nullptr;
    size_t count = 0;
    if (bits)
    {
        pixels = bits.get();
        count = PixelCount();
    }
    else if (colorTable)
    {
        pixels = colorTable.get();
        count = kPaletteSize;
    }
    if (pixels)
    {
        hasTransparency = false;
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t alpha = pixels[i] >> 24;
            hasTransparency |= alpha == 0;
            hasAlpha |= alpha != 0 && alpha != 255;
        }
    }
    else
    {
        hasTransparency = true;
    }
    pixelsChanged = false;
}

void MemoryImage::ClearPixels()
{
    if (uint32_t* pixels = ArgbPixels())
    {
        std::fill_n(pixels, PixelCount(), 0u);
        MarkPixelsChanged();
    }
}

void MemoryImage::ReplacePixels(const uint32_t* source, int32_t w, int32_t h, bool recomputeAlpha)
{
    if (source == bits.get())
        return;
    colorIndices.reset();
    colorTable.reset();
    if (w != width || h != height || !bits)
    {
        bits.reset();
        width = w;
        height = h;
        bits = NewBits();
    }
    const size_t count = PixelCount();
    if (count > 0)
        std::memcpy(bits.get(), source, count * sizeof(uint32_t));
    bits[count] = kGuardWord;
    MarkPixelsChanged();
    if (recomputeAlpha)
        RecomputeAlphaFlags();
}

void MemoryImage::Allocate(int32_t w, int32_t h)
{
    bits.reset();
    colorIndices.reset();
    colorTable.reset();
    hasTransparency = true;
    hasAlpha = true;
    width = w;
    height = h;
    MarkPixelsChanged();
}

uint32_t* MemoryImage::ArgbPixels()
{
    if (bits)
        return bits.get();
    auto fresh = NewBits();
    const size_t count = PixelCount();
    const NativeDisplay* display = app ? app->GetDisplay() : nullptr;
    if (colorTable && colorIndices)
    {
        for (size_t i = 0; i < count; ++i)
            fresh[i] = colorTable[colorIndices[i]];
        colorIndices.reset();
        colorTable.reset();
        displayPixels.reset();
        bits = std::move(fresh);
    }
    else if (displayPixels && display)
    {
        for (size_t i = 0; i < count; ++i)
            fresh[i] = FromDisplayPixel(displayPixels[i], *display);
        bits = std::move(fresh);
    }
    else
    {
        bits = std::move(fresh);
        if (!(textureRecord && app && app->CopyTexturesToImage(this)))
            std::fill_n(bits.get(), count, 0u);
    }
    return bits.get();
}

void MemoryImage::ForceAlphaFlags(bool transparency, bool alpha)
{
    alphaFlagsForced = true;
    hasTransparency = transparency;
    hasAlpha = alpha;
}

void MemoryImage::SetChangesOften(bool often)
{
    changesOften = often;
}

bool MemoryImage::ConvertToPalette()
{
    RecomputeAlphaFlags();
    if (colorTable)
        return true;
    const uint32_t* pixels = ArgbPixels();
    if (!pixels)
        return false;
    const size_t count = PixelCount();
    colorIndices = std::make_unique<uint8_t[]>(count);
    colorTable = std::make_unique<uint32_t[]>(kPaletteSize);
    if (!PaletteBuilder::Build(pixels, count, colorIndices.get(), colorTable.get()))
    {
        colorIndices.reset();
        colorTable.reset();
        wantPalette = false;
        return false;
    }
    bits.reset();
    displayPixels.reset();
    wantPalette = true;
    return true;
}

} // namespace Vorn
