/*
 * Keeps a picture in memory in one of several forms and draws into it by software. The picture may
 * live as 32-bit ARGB words, as palette indices with a colour table, in the display's own format,
 * or in textures, and ArgbPixels turns whichever form is present back into ARGB words. Drawing
 * code writes to those words and then calls MarkPixelsChanged, which drops the display pixels and
 * run tables made from the old picture. These are built again on demand. Their size is reported to
 * the image's copy room, which is asked for space before a new one is allocated.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/BlitArea.h"
#include "framework/graphics/BlitRow.h"
#include "framework/graphics/CopyRoom.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageRasterizer.h"
#include "framework/graphics/LineDrawer.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/PaletteBuilder.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/graphics/RotatedBlit.h"
#include "framework/graphics/RunTable.h"
#include "framework/graphics/SourcePixels.h"
#include "framework/graphics/StretchBlit.h"
#include "framework/graphics/TextureGrid.h"
#include "framework/resources/PixelWords.h"
#include "platform/system/MemoryPages.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace Vorn
{

namespace
{

// count words: the pixels and the guard word.
MemoryImage::PixelArray NewPixels(size_t count)
{
    // The array is allocated with an explicit alignment, which a plain delete[] would not match;
    // PixelArray therefore carries its own deleter.
    return MemoryImage::PixelArray(new (ImageLib::kPixelAlignment) uint32_t[count]);
}

MemoryImage::PixelArray CopyPixels(const MemoryImage::PixelArray& from, size_t count)
{
    // A form the source does not have stays absent in the copy.
    if (!from)
        return nullptr;
    auto copy = NewPixels(count);
    std::copy_n(from.get(), count, copy.get());
    return copy;
}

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
    // Adding 1 to alpha lets 255 leave the value unchanged. With value 200, alpha 127 and a 5-bit
    // field at shift 11, 200 * 128 >> 8 is 100, dropping 3 bits gives 12, and the field becomes
    // 0x6000.
    const uint32_t premultiplied = (value * (alpha + 1)) >> 8;
    // Fields wider than 8 bits drop nothing, so the shift count cannot turn negative.
    const int32_t drop = 8 - std::clamp(bits, 0, 8);
    return ((premultiplied >> drop) << shift) & uint32_t(mask);
}

// One display field turned back into an 8-bit channel (64-bit so that no mask can shift
// out of range).
uint32_t FromDisplayField(uint32_t pixel, uint32_t alpha, int32_t mask, int32_t bits, int32_t shift)
{
    const uint64_t m = uint32_t(mask);
    // Undoes the premultiplication inside the field, then moves its top bit to bit 7. The 0x6000
    // of a 5-bit field at shift 11 with alpha 127 doubles to 0xC000 and comes out as 192; the low
    // bits dropped on the way in are not recovered.
    return uint32_t(((((pixel & m) << 8) / (alpha + 1)) & m) << 8 >> (shift + bits));
}

// Alpha stays in the top byte even when the colour fields fill only 16 bits. FromDisplayPixel
// needs it to undo the premultiplication, and AlphaRunTable reads it there directly.
uint32_t ToDisplayPixel(uint32_t argb, const NativeDisplay& d)
{
    const uint32_t a = argb >> 24;
    return ToDisplayField((argb >> 16) & 0xFF, a, d.redMask, d.redBits, d.redShift) |
           ToDisplayField((argb >> 8) & 0xFF, a, d.greenMask, d.greenBits, d.greenShift) |
           ToDisplayField(argb & 0xFF, a, d.blueMask, d.blueBits, d.blueShift) | (a << 24);
}

// The same for a layout known when compiling, so that the loop below is vectorised.
template <uint32_t Mask> uint32_t ToLayoutField(uint32_t value, uint32_t alpha)
{
    // The mask must be one unbroken group of set bits. For 0x7E0 there are 5 zeros below and 21
    // above, so shift is 5 and bits is 32 - 21 - 5 = 6.
    constexpr int shift = std::countr_zero(Mask);
    constexpr int bits = 32 - std::countl_zero(Mask) - shift;
    const uint32_t premultiplied = (value * (alpha + 1)) >> 8;
    return ((premultiplied >> (8 - std::min(bits, 8))) << shift) & Mask;
}

// Forced inline so that the loop is compiled within each caller's target clone; as a separate
// function it would be built for the default processor only.
template <uint32_t Red, uint32_t Green, uint32_t Blue>
__attribute__((always_inline)) inline void ToLayoutPixels(const uint32_t* argb, uint32_t* out,
                                                          size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t p = argb[i];
        const uint32_t a = p >> 24;
        out[i] = ToLayoutField<Red>((p >> 16) & 0xFF, a) |
                 ToLayoutField<Green>((p >> 8) & 0xFF, a) | ToLayoutField<Blue>(p & 0xFF, a) |
                 (a << 24);
    }
}

// Built for AVX-512 and AVX2 as well; the loader picks the widest the processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VORN_LAYOUT_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VORN_LAYOUT_CLONES
#endif

// With 8-bit fields in their ARGB places, a pixel with alpha 255 passes through unchanged and the
// others are only premultiplied.
VORN_LAYOUT_CLONES void ToRgb888(const uint32_t* argb, uint32_t* out, size_t count)
{
    ToLayoutPixels<0xFF0000, 0xFF00, 0xFF>(argb, out, count);
}

VORN_LAYOUT_CLONES void RowToRgb565(const uint32_t* argb, uint32_t* out, size_t count)
{
    ToLayoutPixels<0xF800, 0x7E0, 0x1F>(argb, out, count);
}

VORN_LAYOUT_CLONES void ToRgb555(const uint32_t* argb, uint32_t* out, size_t count)
{
    ToLayoutPixels<0x7C00, 0x3E0, 0x1F>(argb, out, count);
}

// The screen layouts the display offers: 32-bit, 5-6-5 and 5-5-5.
struct Layout
{
    uint32_t red, green, blue;
    // Must give the same words as ToDisplayPixel does for a display with these masks, because
    // ToDisplayPixels uses either one.
    void (*convert)(const uint32_t* argb, uint32_t* out, size_t count);
};
constexpr Layout kLayouts[] = {
    {0xFF0000, 0xFF00, 0xFF, ToRgb888},
    {0xF800, 0x7E0, 0x1F, RowToRgb565},
    {0x7C00, 0x3E0, 0x1F, ToRgb555},
};

// The counts and shifts are derived from the masks by SetMasks and compared too, so a display
// whose fields were set in some other way falls back to the general conversion.
bool Matches(const Layout& layout, const NativeDisplay& d)
{
    NativeDisplay derived;
    derived.SetMasks(d.rgbBitCount, layout.red, layout.green, layout.blue);
    return d.redMask == derived.redMask && d.greenMask == derived.greenMask &&
           d.blueMask == derived.blueMask && d.redBits == derived.redBits &&
           d.greenBits == derived.greenBits && d.blueBits == derived.blueBits &&
           d.redShift == derived.redShift && d.greenShift == derived.greenShift &&
           d.blueShift == derived.blueShift;
}

// The layout is looked up once per call rather than per pixel; a display that matches none of the
// table's entries takes the slower loop at the end.
void ToDisplayPixels(const uint32_t* argb, uint32_t* out, size_t count, const NativeDisplay& d)
{
    for (const Layout& layout : kLayouts)
        if (Matches(layout, d))
            return layout.convert(argb, out, count);
    for (size_t i = 0; i < count; ++i)
        out[i] = ToDisplayPixel(argb[i], d);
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

// The host may be null. The image then works without registration, a display format or texture
// read-back.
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
    // The const is cast away because ArgbPixels fills the source's bits; they are released again
    // once copied, so the source ends in the form it started in.
    auto& source = const_cast<MemoryImage&>(other);
    if (!other.bits && !other.colorTable)
    {
        // Rebuild the other's pixels for the copy, then let it keep its own form.
        source.ArgbPixels();
        // The extra word carries the guard word over to the copy.
        bits = CopyPixels(source.bits, count + 1);
        source.bits.reset();
    }
    else
    {
        bits = CopyPixels(other.bits, count + 1);
    }
    colorTable = CopyArray(other.colorTable, kPaletteSize);
    colorIndices = CopyArray(other.colorIndices, count);
    // Under a palette the display form holds one word per table entry, not one per pixel, so its
    // length depends on the colour table.
    displayPixels = CopyArray(other.displayPixels, other.colorTable ? kPaletteSize : count);
    alphaRuns = CopyArray(other.alphaRuns, count);
    additiveRuns = CopyArray(other.additiveRuns, count);
    displayCount = other.displayCount;
    // Sets the starting size, so that the next NoteCopies reports only what changes from here on.
    countedCopyBytes = CopyBytes();
    if (app)
        app->RegisterImage(this);
}

MemoryImage::~MemoryImage()
{
    // Copies freed while the image goes are not told: its room forgets it whole.
    copyRoom = nullptr;
    if (app)
        app->UnregisterImage(this);
}

// Negative or zero sizes count as empty. Both sides are widened before multiplying, since 65536 by
// 65536 would already overflow 32 bits.
size_t MemoryImage::PixelCount() const
{
    if (width <= 0 || height <= 0)
        return 0;
    return size_t(width) * size_t(height);
}

// Counts what was derived from the picture, not the ARGB words or the palette themselves. A 100 by
// 50 image with per-pixel display words and one run table comes to 20000 + 5000 = 25000 bytes,
// plus its textures.
size_t MemoryImage::CopyBytes() const
{
    const size_t runs = (alphaRuns ? 1 : 0) + (additiveRuns ? 1 : 0);
    const size_t textures =
        textureRecord ? size_t(std::max<int64_t>(textureRecord->textureBytes, 0)) : 0;
    // displayCount is used instead of the pixel count because a palette image keeps only
    // kPaletteSize display words.
    return (displayPixels ? displayCount * sizeof(uint32_t) : 0) + runs * PixelCount() + textures;
}

void MemoryImage::NoteCopies()
{
    const size_t now = CopyBytes();
    // The stored size is replaced before the room is told, so a nested call compares against the
    // new size and does not report the same change twice.
    const size_t before = std::exchange(countedCopyBytes, now);
    if (copyRoom && now != before)
        copyRoom->CopiesChanged(*this, before, now);
}

// Called before the allocation it announces; NoteCopies then reports the real change once the copy
// exists.
void MemoryImage::RoomForCopy(size_t bytes)
{
    if (copyRoom)
        copyRoom->MakeRoomForCopy(*this, bytes);
}

void MemoryImage::PixelsDelete::operator()(uint32_t* pixels) const
{
    ImageLib::DeletePixelWords(pixels);
}

// The pixels are left uninitialised, so the caller has to fill them. An empty image still gets one
// word, the guard at index 0, and so a non-null pointer.
MemoryImage::PixelArray MemoryImage::NewBits() const
{
    const size_t count = PixelCount();
    auto fresh = NewPixels(count + 1);
    fresh[count] = kGuardWord;
    return fresh;
}

// For a palette image the result is a converted colour table to be indexed through colorIndices;
// otherwise it has one word per pixel. It is kept until the caches are freed or the pixels change,
// so a new display format needs the caches freed first.
uint32_t* MemoryImage::DisplayFormatPixels(const NativeDisplay& display)
{
    if (displayPixels)
        return displayPixels.get();
    // The flags are taken while the source pixels are still there: DiscardPixels frees bits right
    // after this call, and a later scan would find nothing to read.
    RecomputeAlphaFlags();
    if (colorTable)
    {
        RoomForCopy(kPaletteSize * sizeof(uint32_t));
        displayPixels = std::make_unique<uint32_t[]>(kPaletteSize);
        displayCount = kPaletteSize;
        for (int i = 0; i < kPaletteSize; ++i)
            displayPixels[i] = ToDisplayPixel(colorTable[i], display);
        NoteCopies();
        return displayPixels.get();
    }
    const uint32_t* argb = ArgbPixels();
    const size_t count = PixelCount();
    RoomForCopy(count * sizeof(uint32_t));
    // Zeroing is skipped because the conversion below writes each word.
    displayPixels = std::make_unique_for_overwrite<uint32_t[]>(count);
    displayCount = count;
    Platform::PrefaultPages(displayPixels.get(), count * sizeof(uint32_t));
    ToDisplayPixels(argb, displayPixels.get(), count, display);
    NoteCopies();
    return displayPixels.get();
}

// Gives one byte per pixel, built from whichever form is at hand. The table depends on alpha
// alone, so it outlasts a change of display format.
const uint8_t* MemoryImage::AlphaRunTable()
{
    RecomputeAlphaFlags();
    if (alphaRuns)
        return alphaRuns.get();
    RoomForCopy(PixelCount());
    alphaRuns = std::make_unique<uint8_t[]>(PixelCount());
    uint8_t* runs = alphaRuns.get();
    if (colorIndices && colorTable)
    {
        const uint8_t* indices = colorIndices.get();
        const uint32_t* table = colorTable.get();
        // The class comes from the colour table through each pixel's index, so the palette need
        // not be expanded into ARGB words.
        RunTable::Build(runs, width, height,
                        [&](size_t i) { return RunTable::AlphaClass(table[indices[i]] >> 24); });
    }
    else
    {
        // Display words keep alpha in the top byte, so they serve as well as ARGB words and spare
        // a rebuild of bits.
        const uint32_t* pixels = displayPixels ? displayPixels.get() : ArgbPixels();
        RunTable::Build(runs, width, height,
                        [&](size_t i) { return RunTable::AlphaClass(pixels[i] >> 24); });
    }
    NoteCopies();
    return runs;
}

// Marks with 0 the pixels whose colour fields are all zero in display format and which therefore
// add nothing. The test follows the display's precision: an opaque pixel with only red 7 becomes 7
// >> 3 = 0 in a 5-bit field and counts as black.
const uint8_t* MemoryImage::AdditiveRunTable(const NativeDisplay& display)
{
    if (additiveRuns)
        return additiveRuns.get();
    const uint32_t* table = DisplayFormatPixels(display);
    RoomForCopy(PixelCount());
    additiveRuns = std::make_unique<uint8_t[]>(PixelCount());
    const bool indexed = colorTable && colorIndices;
    // Null for an image without a palette; it is read only when indexed is true.
    const uint8_t* indices = colorIndices.get();
    RunTable::Build(additiveRuns.get(), width, height,
                    [&](size_t i)
                    {
                        const uint32_t value = indexed ? table[indices[i]] : table[i];
                        return (value & 0xFFFFFF) == 0 ? 0 : 1;
                    });
    NoteCopies();
    return additiveRuns.get();
}

void MemoryImage::DiscardPixels()
{
    // Remembered even when nothing can be dropped yet, so that ReapplyStorageOptions can try again
    // later.
    discardPixels = true;
    if (app && app->Is3DAccelerated())
    {
        // Until textures exist the memory forms may be the only copy of the picture, so they stay.
        // Once dropped, ArgbPixels can ask the host to read the textures back.
        if (!textureRecord)
            return;
        bits.reset();
        colorIndices.reset();
        colorTable.reset();
        return;
    }
    // Neither ARGB words nor indices are present, so there is nothing left to drop.
    if (!bits && !colorIndices)
        return;
    // Without a display there is no format to keep the picture in: it stays as it is.
    const NativeDisplay* display = app ? app->GetDisplay() : nullptr;
    if (!display)
        return;
    // Has to come before bits is released, because the display form is made from it and then takes
    // its place. With 16-bit layouts the colours that ArgbPixels later restores are less exact.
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
    // The display form or the textures may hold the only copy of the picture, so the ARGB words
    // are rebuilt before anything is freed.
    if (!bits && !colorIndices)
        ArgbPixels();
    displayPixels.reset();
    additiveRuns.reset();
    if (!keepAlphaRuns)
        alphaRuns.reset();
    NoteCopies();
}

void MemoryImage::FreeSoftwareCaches()
{
    FreeCaches(false);
}

// The alpha runs are kept because they do not depend on the display format, while the display
// pixels and additive runs do.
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
    // Goes first because it may rebuild the ARGB words from the textures, which the next call
    // drops.
    FreeSoftwareCaches();
    FreeTextures();
}

// The palette comes first: ConvertToPalette may need ArgbPixels, which would bring back the words
// that DiscardPixels had just released.
void MemoryImage::ReapplyStorageOptions()
{
    if (wantPalette)
        ConvertToPalette();
    if (discardPixels)
        DiscardPixels();
}

// To be called after the pixels have been written. The picture must by then be in bits or a
// palette, since an image holding only display pixels would lose it here; Allocate relies on that
// loss to start afresh. The alpha flags are only marked stale and keep their old values until
// RecomputeAlphaFlags runs.
void MemoryImage::MarkPixelsChanged()
{
    ++changeCount;
    pixelStamp = NewPixelStamp();
    pixelsChanged = true;
    displayPixels.reset();
    alphaRuns.reset();
    additiveRuns.reset();
    NoteCopies();
}

// Works on demand: it returns at once if nothing changed since the last scan or if the flags were
// forced. Alpha 0 sets hasTransparency, 1 to 254 set hasAlpha, and 255 sets neither.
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
        // Scans the table instead of the pixels, so entries that no pixel uses count as well.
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
        // With neither form in memory there is nothing to scan, and the image is taken as having
        // fully transparent pixels but no partly transparent ones.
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

// The source must hold w * h words. Any palette is dropped, and storage of the same size is
// reused.
void MemoryImage::ReplacePixels(const uint32_t* source, int32_t w, int32_t h, bool recomputeAlpha)
{
    // The pixels are already in place, and memcpy must not be given overlapping ranges.
    if (source == bits.get())
        return;
    colorIndices.reset();
    colorTable.reset();
    if (w != width || h != height || !bits)
    {
        // The old words are released before the new ones are allocated, so both are not held at
        // once. The size is set before NewBits, which reads it.
        bits.reset();
        width = w;
        height = h;
        bits = NewBits();
    }
    const size_t count = PixelCount();
    if (count > 0)
        std::memcpy(bits.get(), source, count * sizeof(uint32_t));
    // Written here for the reused storage too, not just for fresh words.
    bits[count] = kGuardWord;
    MarkPixelsChanged();
    // Otherwise the flags stay marked as stale and the scan waits until they are needed.
    if (recomputeAlpha)
        RecomputeAlphaFlags();
}

// Sets only the size and drops the old picture; the words are created by ArgbPixels on first use.
void MemoryImage::Allocate(int32_t w, int32_t h)
{
    bits.reset();
    colorIndices.reset();
    colorTable.reset();
    // Both flags start true so that a blit into this image, which reads them as they stand, does
    // not take it for opaque.
    hasTransparency = true;
    hasAlpha = true;
    width = w;
    height = h;
    MarkPixelsChanged();
}

// Looks for the picture in a fixed order: existing words, palette, display pixels, textures, and
// finally zeros. The pointer belongs to the image and holds only until bits is released or
// replaced, for example by ConvertToPalette or DiscardPixels.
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
        // The caller may write to the words, which would leave the palette out of date. The
        // display pixels go with it, as they are a converted colour table that means nothing
        // without the indices.
        colorIndices.reset();
        colorTable.reset();
        displayPixels.reset();
        bits = std::move(fresh);
        NoteCopies();
    }
    else if (displayPixels && display)
    {
        for (size_t i = 0; i < count; ++i)
            fresh[i] = FromDisplayPixel(displayPixels[i], *display);
        // The display pixels stay, since they still describe the same picture; MarkPixelsChanged
        // drops them once something is drawn.
        bits = std::move(fresh);
    }
    else
    {
        // Stored before the host is asked, so that a call back into ArgbPixels returns these words
        // instead of starting over.
        bits = std::move(fresh);
        // New words hold arbitrary values, so they are cleared to transparent black when there are
        // no textures or the read-back fails.
        if (!(textureRecord && app && app->CopyTexturesToImage(this)))
            std::fill_n(bits.get(), count, 0u);
    }
    return bits.get();
}

// From here on RecomputeAlphaFlags leaves the flags alone, whatever the pixels hold. RasterFormat
// relies on that to treat the image as opaque.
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
    // The flags are taken from the actual pixels first; after the conversion only the whole colour
    // table could be scanned, unused entries included.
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
        // Clearing the wish keeps ReapplyStorageOptions from trying again. The ARGB words are
        // untouched, so the picture survives the failure.
        wantPalette = false;
        return false;
    }
    bits.reset();
    // These held one word per pixel, but under a palette the display form must have one per table
    // entry, so it is made anew when next needed.
    displayPixels.reset();
    NoteCopies();
    wantPalette = true;
    return true;
}

} // namespace Vorn

namespace Vorn
{

namespace
{

// The part of a rectangle that lies inside an image of the given size.
Rect InsideImage(const Rect& rect, int32_t width, int32_t height)
{
    // The sums are made in 64 bits because x plus width can pass the 32-bit range. With x -5,
    // width 20 and an image 10 wide, the result starts at 0 and is 10 wide; a negative width ends
    // up empty.
    const int64_t left = std::max<int64_t>(rect.x, 0);
    const int64_t top = std::max<int64_t>(rect.y, 0);
    const int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, width);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, height);
    if (right <= left || bottom <= top)
        return Rect();
    return Rect(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
}

uint32_t ClampedColorChannel(int32_t value)
{
    return uint32_t(std::clamp(value, 0, 255));
}

// Channels outside 0 to 255 are clamped before packing, so that 300 becomes 255 and cannot spill
// into its neighbour.
uint32_t PackColor(const Color& color)
{
    return PixelBlend::Pack(ClampedColorChannel(color.alpha), ClampedColorChannel(color.red),
                            ClampedColorChannel(color.green), ClampedColorChannel(color.blue));
}

int32_t TruncToInt(double v)
{
    // Converting a double outside the int range is undefined, hence the clamp. The cast cuts
    // towards zero, so -2.7 becomes -2.
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

void MemoryImage::FillRectangle(const Rect& rect, const Color& color, BlendMode)
{
    uint32_t* pixels = ArgbPixels();
    const Rect area = InsideImage(rect, width, height);
    const uint32_t value = PackColor(color);
    const uint32_t alpha = value >> 24;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        uint32_t* row = pixels + size_t(y) * size_t(width) + size_t(area.x);
        // An opaque colour replaces what lies below, so the row can be filled without reading it.
        if (alpha == 255)
            std::fill_n(row, area.width, value);
        else
            for (int32_t i = 0; i < area.width; ++i)
                row[i] = PixelBlend::OverExact(row[i], value, alpha);
    }
    MarkPixelsChanged();
}

// Stores zeros directly, because blending a transparent colour over the pixels would not erase
// them.
void MemoryImage::ClearRectangle(const Rect& rect)
{
    uint32_t* pixels = ArgbPixels();
    const Rect area = InsideImage(rect, width, height);
    for (int32_t y = area.y; y < area.y + area.height; ++y)
        std::fill_n(pixels + size_t(y) * size_t(width) + size_t(area.x), area.width, 0u);
    MarkPixelsChanged();
}

// Handles lines along an axis and returns false for the rest. When it returns true, FillRectangle
// has already marked the change and the caller has nothing left to do.
bool MemoryImage::LineAsFill(double x1, double y1, double x2, double y2, const Color& color,
                             BlendMode mode)
{
    if (y1 == y2)
    {
        const int32_t left = TruncToInt(std::min(x1, x2));
        const int32_t right = TruncToInt(std::max(x1, x2));
        // Both end pixels are drawn, hence the 1: from x 2.8 to 6.2 the ends become 2 and 6, which
        // is 5 pixels. A line whose ends coincide gives a single pixel.
        FillRectangle(Rect(left, TruncToInt(y1), right - left + 1, 1), color, mode);
        return true;
    }
    if (x1 == x2)
    {
        const int32_t top = TruncToInt(std::min(y1, y2));
        const int32_t bottom = TruncToInt(std::max(y1, y2));
        FillRectangle(Rect(TruncToInt(x1), top, 1, bottom - top + 1), color, mode);
        return true;
    }
    return false;
}

void MemoryImage::DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color,
                                  BlendMode mode)
{
    // The test compares the exact coordinates, so a line from y 3.1 to 3.4 still goes to the
    // stepped walk.
    if (LineAsFill(x1, y1, x2, y2, color, mode))
        return;
    LineDrawer lines(ArgbPixels(), width, height);
    if (mode == BlendMode::Normal)
        lines.SteppedNormal(x1, y1, x2, y2, color);
    else if (mode == BlendMode::Additive)
        lines.SteppedAdditive(x1, y1, x2, y2, color);
    MarkPixelsChanged();
}

void MemoryImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color,
                                 BlendMode mode)
{
    // Lines along an axis cover whole pixels here and get no softened edges.
    if (LineAsFill(x1, y1, x2, y2, color, mode))
        return;
    if (mode == BlendMode::Normal)
        LineDrawer(ArgbPixels(), width, height).Smooth(x1, y1, x2, y2, color);
    MarkPixelsChanged();
}

// Spans may reach outside the image: rows are skipped whole and columns pixel by pixel, before the
// coverage is read.
void MemoryImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color, BlendMode,
                                        const uint8_t* coverage, int coverageX, int coverageY,
                                        int coveragePitch, int)
{
    uint32_t* pixels = ArgbPixels();
    const uint32_t value = PackColor(color);
    const uint32_t alpha = value >> 24;
    for (int i = 0; i < count; ++i)
    {
        const Span& span = spans[i];
        if (span.y < 0 || span.y >= height)
            continue;
        // The coverage map has its own origin and pitch. With origin (10, 20) and pitch 16, the
        // third pixel of a span starting at (13, 22) reads index 32 + 3 + 2 = 37.
        const ptrdiff_t row = ptrdiff_t(span.y - coverageY) * coveragePitch;
        for (int32_t k = 0; k < span.length; ++k)
        {
            const int32_t x = span.x + k;
            if (x < 0 || x >= width)
                continue;
            const uint32_t cover = coverage[row + (span.x - coverageX) + k];
            // Full coverage of 255 keeps the colour's alpha; coverage 127 turns an alpha of 255
            // into 255 * 128 >> 8 = 127.
            const uint32_t a = (alpha * (cover + 1)) >> 8;
            uint32_t& d = pixels[size_t(span.y) * size_t(width) + size_t(x)];
            d = PixelBlend::OverExact(d, value, a);
        }
    }
    MarkPixelsChanged();
}

void MemoryImage::BlitAt(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                         BlendMode mode)
{
    BlitOneToOne(source, x, y, sourceRect, color, mode, false);
}

void MemoryImage::BlitMirrored(Image* source, int x, int y, const Rect& sourceRect,
                               const Color& color, BlendMode mode)
{
    BlitOneToOne(source, x, y, sourceRect, color, mode, true);
}

void MemoryImage::BlitOneToOne(Image* source, int x, int y, const Rect& sourceRect,
                               const Color& color, BlendMode mode, bool mirrored)
{
    source->drawnAsSource = true;
    auto* image = dynamic_cast<MemoryImage*>(source);
    // Other kinds of source and other modes leave this image untouched and unmarked.
    if (!image || (mode != BlendMode::Normal && mode != BlendMode::Additive))
        return;
    uint32_t* pixels = ArgbPixels();
    BlitArea area;
    if (BlitArea::Clip(sourceRect, x, y, image->width, image->height, width, height, mirrored,
                       area))
    {
        const bool tinted = !(color == Color::White);
        const BlitRow::Tint tint(color);
        // The destination's flags as they stand: an opaque destination stays opaque.
        const bool opaqueDest = !hasAlpha && !hasTransparency && !tinted;
        // Only the additive rows use partialAlpha, so the source's flags are brought up to date
        // just for that mode.
        if (mode == BlendMode::Additive)
            image->RecomputeAlphaFlags();
        const bool partialAlpha = image->hasAlpha;
        // The table runs from left to right, so it cannot describe a mirrored row. It is also left
        // out where the row routine chosen below takes no runs.
        const uint8_t* runs =
            opaqueDest && mode == BlendMode::Normal && !mirrored ? image->AlphaRunTable() : nullptr;
        SourcePixels reader(*image);
        for (int32_t row = 0; row < area.height; ++row)
        {
            const int32_t sy = area.sourceY + row;
            const uint32_t* from = mirrored ? reader.MirroredRow(area.sourceX, sy, area.width)
                                            : reader.Row(area.sourceX, sy, area.width);
            uint32_t* to = pixels + size_t(area.destY + row) * size_t(width) + size_t(area.destX);
            // The table covers the whole source image, so it is indexed by the source's width and
            // coordinates, not by those of the clipped area.
            const uint8_t* rowRuns =
                runs ? runs + size_t(sy) * size_t(image->width) + size_t(area.sourceX) : nullptr;
            if (mode == BlendMode::Additive)
            {
                if (tinted)
                    BlitRow::TintedAdditive(to, from, area.width, partialAlpha, tint);
                else
                    BlitRow::Additive(to, from, area.width, partialAlpha);
            }
            else if (opaqueDest)
            {
                BlitRow::OpaqueDest(to, from, rowRuns, area.width);
            }
            else if (tinted)
            {
                BlitRow::TintedOver(to, from, area.width, tint);
            }
            else
            {
                BlitRow::Over(to, from, area.width);
            }
        }
    }
    MarkPixelsChanged();
}

// A rotated blit with an angle of zero, which brings in the fractional position and the clip
// rectangle.
void MemoryImage::BlitAtFloat(Image* source, float x, float y, const Rect& sourceRect,
                              const Rect& clip, const Color& color, BlendMode mode)
{
    source->drawnAsSource = true;
    BlitRotated(source, x, y, sourceRect, clip, color, mode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BlitRotated(Image* source, float x, float y, const Rect& sourceRect,
                              const Rect& clip, const Color& color, BlendMode mode, double angle,
                              float centerX, float centerY)
{
    source->drawnAsSource = true;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image)
        return;
    // Nothing is marked when Draw reports false, so the derived copies stay usable.
    if (RotatedBlit::Draw(*this, *image, x, y, sourceRect, clip, color, mode, angle, centerX,
                          centerY))
        MarkPixelsChanged();
}

void MemoryImage::BlitStretched(Image* source, const Rect& destRect, const Rect& sourceRect,
                                const Rect& clip, const Color& color, BlendMode, bool fastStretch)
{
    Stretch(source, destRect, sourceRect, clip, color, fastStretch, false);
}

void MemoryImage::BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& sourceRect,
                                        const Rect& clip, const Color& color, BlendMode, bool)
{
    // Mirrored stretches always sample the nearest pixel.
    Stretch(source, destRect, sourceRect, clip, color, true, true);
}

void MemoryImage::Stretch(Image* source, const Rect& destRect, const Rect& sourceRect,
                          const Rect& clip, const Color& color, bool nearest, bool mirrored)
{
    source->drawnAsSource = true;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image)
        return;
    Rect area;
    FRect from;
    // The clip is first cut to this image's bounds, so the area handed to the stretch routines
    // lies within its pixels.
    if (!StretchBlit::Clip(destRect, sourceRect, clip.Intersection(Rect(0, 0, width, height)),
                           mirrored, area, from))
        return;
    if (nearest)
    {
        // A tinted nearest stretch draws nothing but still counts as a change.
        if (color == Color::White)
            StretchBlit::Nearest(*this, *image, area, from, mirrored);
        MarkPixelsChanged();
    }
    else if (StretchBlit::Filtered(*this, *image, area, from))
    {
        MarkPixelsChanged();
    }
}

// Only forced flags count as proof of an opaque image. Computed ones may be stale, since drawing
// marks them as changed without updating them.
RasterPixelFormat MemoryImage::RasterFormat() const
{
    if (alphaFlagsForced && !hasAlpha && !hasTransparency)
        return RasterPixelFormat::Rgb888;
    return RasterPixelFormat::Argb8888;
}

void MemoryImage::BlitWithMatrix(Image* source, float x, float y, const Matrix3x3& matrix,
                                 const Rect& clip, const Color& color, BlendMode,
                                 const Rect& sourceRect, bool bilinear)
{
    source->drawnAsSource = true;
    uint32_t* pixels = ArgbPixels();
    auto* texture = dynamic_cast<MemoryImage*>(source);
    // The texture's size is a divisor below, so an empty texture has to be turned away here.
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return;
    const float sw = float(sourceRect.width);
    const float sh = float(sourceRect.height);
    // Texture coordinates are fractions of the whole texture: a source rectangle at x 16, 32 wide,
    // in a texture 64 wide spans 0.25 to 0.75.
    const float left = float(sourceRect.x) / float(texture->width);
    const float right = float(sourceRect.x + sourceRect.width) / float(texture->width);
    const float top = float(sourceRect.y) / float(texture->height);
    const float bottom = float(sourceRect.y + sourceRect.height) / float(texture->height);
    // The quad is centred on the origin, so the matrix turns and scales it about its middle. The
    // corners go left to right, top then bottom, which makes the strip's two triangles share a
    // diagonal.
    TexturedVertex strip[4] = {
        {-sw / 2, -sh / 2, left, top, 0xFFFFFFFF},
        {sw / 2, -sh / 2, right, top, 0xFFFFFFFF},
        {-sw / 2, sh / 2, left, bottom, 0xFFFFFFFF},
        {sw / 2, sh / 2, right, bottom, 0xFFFFFFFF},
    };
    for (TexturedVertex& corner : strip)
    {
        // The third component is 1 so that a translation held in the matrix takes effect.
        const Vector3 moved = matrix.TransformVector(Vector3{corner.x, corner.y, 1.0f});
        // The position is added after the matrix and is therefore not rotated or scaled. With an
        // identity matrix and x 100, a corner at -16 lands at 83.5.
        corner.x = moved.x + x - 0.5f;
        corner.y = moved.y + y - 0.5f;
    }
    // The pitch is in bytes, four for each pixel word.
    RasterizeTriangleStrip(InsideImage(clip, width, height), color, strip, 4, texture, pixels,
                           4 * width, RasterFormat(), bilinear, false);
    MarkPixelsChanged();
}

// The vertices go to the rasteriser as given, along with the offset tx, ty. The texture passed on
// is null when the source is not a MemoryImage.
void MemoryImage::BlitTexturedTriangles(Image* source, const TexturedVertex* triangles,
                                        int triangleCount, const Rect& clip, const Color& color,
                                        BlendMode, float tx, float ty, bool bilinear)
{
    source->drawnAsSource = true;
    auto* texture = dynamic_cast<MemoryImage*>(source);
    uint32_t* pixels = ArgbPixels();
    // The clip is cut to the image because the rasteriser writes straight into its words.
    const Rect area = InsideImage(clip, width, height);
    RasterizeTriangles(area, color, triangles, triangleCount, tx, ty, texture, pixels, 4 * width,
                       RasterFormat(), bilinear);
    MarkPixelsChanged();
}

} // namespace Vorn
