/*
 * Draws into a picture that can live in memory, in a display surface or, for the 3-D screen, on
 * the device. The drawing methods choose among three routes: the device when the image is the 3-D
 * frame, the MemoryImage base when the picture cannot be drawn as a surface, and otherwise the
 * locked or blitted surface. After a surface route FreeAllButSurface drops the memory forms, which
 * no longer match, and ArgbPixels reads them back from the surface on demand. Code that touches
 * surface pixels has to pair LockSurface with UnlockSurface, and lockedDesc holds good just in
 * between.
 */
#include "framework/graphics/DDImage.h"

#include "framework/core/AffineMatrix.h"
#include "framework/core/CriticalLockGuard.h"
#include "framework/core/Matrix3x3.h"
#include "framework/core/Truncate.h"
#include "framework/graphics/BlitArea.h"
#include "framework/graphics/DisplayHost.h"
#include "framework/graphics/ImageRasterizer.h"
#include "framework/graphics/RotatedBlit.h"
#include "framework/graphics/StretchBlit.h"
#include "framework/graphics/SurfaceBlitter.h"
#include "framework/graphics/SurfaceFiller.h"
#include "framework/graphics/SurfaceTarget.h"
#include "framework/graphics/SurfaceTransformer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace Vorn
{

namespace
{

// ARGB to a surface value with the display's bit counts and shifts and the surface masks,
// held by value so that a loop over a row keeps them in registers.
struct SurfaceValue
{
    // With 5 red bits and a red shift of 11, redDown is 19: 0xFFFF0000 >> 19 is 0x1FFF, moved up
    // by 11 it is 0xFFF800, and the mask 0xF800 removes what came down from alpha.
    SurfaceValue(const DDInterface& d, const Platform::PixelFormat& f)
        : blueDown(uint32_t(8 - d.blueBits)), greenDown(uint32_t(16 - d.greenBits)),
          redDown(uint32_t(24 - d.redBits)), blueUp(uint32_t(d.blueShift)),
          greenUp(uint32_t(d.greenShift)), redUp(uint32_t(d.redShift)), blueMask(f.blueMask),
          greenMask(f.greenMask), redMask(f.redMask)
    {
    }

    uint32_t operator()(uint32_t p) const
    {
        return (((p >> blueDown) << blueUp) & blueMask) |
               (((p >> greenDown) << greenUp) & greenMask) | (((p >> redDown) << redUp) & redMask);
    }

    uint32_t blueDown, greenDown, redDown, blueUp, greenUp, redUp, blueMask, greenMask, redMask;
};

// Writes every pixel of the locked surface from the ARGB pixels, row by row.
template <class Value, class Convert>
void WriteRows(const Platform::SurfaceDesc& desc, const uint32_t* pixels, int32_t width,
               int32_t height, Convert convert)
{
    for (int32_t y = 0; y < height; ++y)
    {
        // The pitch counts bytes and may exceed the width of a row, so each row start is computed
        // in bytes before the cast.
        auto* row = reinterpret_cast<Value*>(desc.bits + ptrdiff_t(y) * desc.pitch);
        const uint32_t* from = pixels + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x)
            row[x] = Value(convert(from[x]));
    }
}

// The way back from a surface value, always opaque. Bits the surface did not store come back as 0:
// red 0xF800 in 5-6-5 gives 0xF8, not 0xFF.
uint32_t FromSurfaceValue(uint32_t v, const DDInterface& d)
{
    const uint32_t r = ((v >> d.redShift) << (8 - d.redBits)) & 0xFF;
    const uint32_t g = ((v >> d.greenShift) << (8 - d.greenBits)) & 0xFF;
    const uint32_t b = ((v >> d.blueShift) << (8 - d.blueBits)) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

uint32_t ReadValue(const Platform::SurfaceDesc& desc, int32_t x, int32_t y)
{
    const uint8_t* row = desc.bits + ptrdiff_t(y) * desc.pitch;
    if (desc.format.bitCount == 16)
        return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// The lowest surface value that no visible pixel (alpha above 0) has; 0 when every value is
// taken. Among the values 0 .. count one is always free, so only those are marked.
template <class Convert>
uint32_t FreeKey(const uint32_t* pixels, size_t count, Convert convert, int32_t bitCount)
{
    const size_t values = bitCount == 16 ? size_t(1) << 16 : size_t(1) << 24;
    // With three pixels using the values 0, 1 and 2, the table has four entries and 3 is free.
    // Values beyond the table need no mark, since a gap exists below them. Just when the table is
    // cut to all possible values can it fill up.
    std::vector<bool> used(std::min(count + 1, values));
    for (size_t i = 0; i < count; ++i)
        if ((pixels[i] >> 24) > 0)
        {
            const uint32_t v = convert(pixels[i]);
            if (v < used.size())
                used[v] = true;
        }
    const auto gap = std::find(used.begin(), used.end(), false);
    return gap == used.end() ? 0 : uint32_t(gap - used.begin());
}

} // namespace

DDImage::DDImage() : DDImage(DDInterface::current) {}

// The image registers with its display and leaves the list again in the destructor or in
// DetachFromDisplay, so the display does not keep a pointer to a dead image. Without a display it
// works from memory alone.
DDImage::DDImage(DDInterface* owner)
    : MemoryImage(owner ? static_cast<ImageHost*>(owner->app) : ImageHost::Current()),
      display(owner)
{
    if (display)
        display->AddImage(this);
}

DDImage::~DDImage()
{
    copyRoom = nullptr;
    surface.reset();
    if (display)
        display->RemoveImage(this);
}

void DDImage::DetachFromDisplay()
{
    // The picture may exist nowhere but in the surface, and DropSurface reads it back with the
    // display's shifts and bit counts. That is why display is cleared last. An attached surface is
    // merely let go.
    if (surface && !attachedSurface)
        DropSurface();
    surface.reset();
    lockCount = 0;
    attachedSurface = false;
    if (display)
        display->RemoveImage(this);
    display = nullptr;
}

bool DDImage::DisplayIs3D() const
{
    return display && display->is3D;
}

// True for the image that stands for the 3-D frame. Its pixels are on the device, so LockSurface
// refuses it and drawing goes through Device().
bool DDImage::Is3DScreenImage() const
{
    return display && display->is3D && surface && surface == display->drawSurface;
}

bool Is3DScreenImage(Image* image)
{
    auto* dd = dynamic_cast<DDImage*>(image);
    return dd && dd->Is3DScreenImage();
}

bool DDImage::IsCursorImage() const
{
    return display && (this == display->oldCursorImage || this == display->newCursorImage);
}

// Makes the surface at first use; null when there is no display, the picture has partial alpha or
// the surface cannot be made.
Platform::Surface* DDImage::GetSurface()
{
    if (!surface)
        CreateSurface();
    return surface.get();
}

bool DDImage::CreateSurface()
{
    if (surface)
        return true;
    const bool made = MakeSurface();
    // Called after a failure too, since MakeSurface may have built the ARGB pixels before it gave
    // up.
    NoteCopies();
    return made;
}

// Converts the ARGB pixels into a new surface of the display's format. A surface can mark pixels
// as transparent through a colour key but has no room for partial alpha, so such pictures stay in
// memory.
bool DDImage::MakeSurface()
{
    if (!display)
        return false;
    RecomputeAlphaFlags();
    if (hasAlpha)
        return false;
    // Set before the steps that can fail, so that ReapplyStorageOptions tries again later.
    wantsSurface = true;
    const uint32_t* pixels = ArgbPixels();
    if (!pixels)
        return false;
    RoomForCopy(PixelCount() * sizeof(uint32_t));
    // Held until the method returns, from the search for a spare surface to the last written row.
    CriticalLockGuard guard(display->lock);
    // Given up at a level change and drawn again since: its own surface still holds it.
    if (display->TakeOwnSpare(SurfaceCopyOf(), videoMemory, surface))
        return true;
    if (Platform::Failed(display->CreatePictureSurface(width, height, videoMemory, surface)))
        return false;
    // LockSurface asks GetSurface, which finds the surface just created and so does not lead back
    // here.
    if (!LockSurface())
        return false;
    const Platform::PixelFormat& format = lockedDesc.format;
    const size_t count = PixelCount();
    const SurfaceValue convert(*display, format);
    uint32_t key = 0;
    const bool transparent = hasTransparency && count > 0;
    bool keyEveryTransparent = false;
    if (transparent && firstPixelColorKey)
    {
        // In this mode the top left pixel names the transparent colour, and the pixels are
        // converted as they are: a pixel of the same surface value is transparent, whatever its
        // alpha.
        key = convert(pixels[0]);
    }
    else if (transparent)
    {
        // Here alpha decides. Each pixel below 255 is written as the key, and the first such pixel
        // proposes the colour for it.
        keyEveryTransparent = true;
        for (size_t i = 0; i < count; ++i)
            if ((pixels[i] >> 24) < 255)
            {
                key = convert(pixels[i]);
                break;
            }
        // Without an early exit, so that the loop is vectorised.
        bool clash = false;
        // Rounding can make an opaque pixel equal to the key: in 5-6-5, opaque 0xFF000007 loses
        // its three low blue bits and becomes 0, the value of a transparent 0x00000000. It would
        // vanish when drawn, so another key is looked for.
        for (size_t i = 0; i < count; ++i)
            clash |= (pixels[i] >> 24) == 255 && convert(pixels[i]) == key;
        if (clash)
            key = FreeKey(pixels, count, convert, format.bitCount);
    }
    const auto keyed = [convert, key](uint32_t p) { return (p >> 24) < 255 ? key : convert(p); };
    // The depth and the key rule are settled once here, which keeps the choice out of the loops
    // over the pixels.
    if (format.bitCount == 16)
        keyEveryTransparent ? WriteRows<uint16_t>(lockedDesc, pixels, width, height, keyed)
                            : WriteRows<uint16_t>(lockedDesc, pixels, width, height, convert);
    else
        keyEveryTransparent ? WriteRows<uint32_t>(lockedDesc, pixels, width, height, keyed)
                            : WriteRows<uint32_t>(lockedDesc, pixels, width, height, convert);
    if (transparent)
        surface->SetColorKey(key);
    UnlockSurface();
    return true;
}

void DDImage::DropSurface()
{
    if (!surface)
        return;
    // If no palette, ARGB pixels or texture exist, the surface holds the only copy, and it is read
    // back into memory before it goes.
    if (!colorTable && !bits && !textureRecord)
        ArgbPixels();
    // One Unlock is enough for any lockCount, since nested locks lock the surface just once.
    if (lockCount > 0)
        surface->Unlock();
    lockCount = 0;
    surface.reset();
    NoteCopies();
}

// Hands over the surface if it is a mere duplicate, and the image makes a new one when it needs
// it. Returns null and changes nothing if the surface is attached, locked or the sole holder of
// the picture; a palette counts as a memory form just together with its indices.
SurfacePtr DDImage::TakeSurfaceCopy()
{
    const bool inMemory = bits || (colorTable && colorIndices);
    if (!surface || attachedSurface || lockCount > 0 || !inMemory)
        return nullptr;
    return std::exchange(surface, nullptr);
}

size_t DDImage::CopyBytes() const
{
    const bool copied = surface && !attachedSurface;
    // Surface memory is height times pitch. An attached surface does not count as this image's
    // copy, and a negative pitch counts as 0.
    return MemoryImage::CopyBytes() +
           (copied ? size_t(surface->Height()) * size_t(std::max(surface->Pitch(), 0)) : 0);
}

void DDImage::FreeSoftwareCaches()
{
    MemoryImage::FreeSoftwareCaches();
    // With the pixels in memory again, a surface that only copies them goes too (made again
    // when next drawn); one attached, locked or holding the only pixels stays.
    if (TakeSurfaceCopy())
        NoteCopies();
}

// Called after drawing into the surface, when the memory forms still show the old picture. Without
// a surface nothing is freed, since the memory forms are then the picture.
void DDImage::FreeAllButSurface()
{
    if (!surface)
        return;
    bits.reset();
    displayPixels.reset();
    alphaRuns.reset();
    additiveRuns.reset();
    colorTable.reset();
    colorIndices.reset();
    NoteCopies();
}

// Locks nest: the first call locks the surface and fills lockedDesc, further calls just count. A
// failed call leaves the count as it was, so it needs no UnlockSurface. GetSurface may create the
// surface here.
bool DDImage::LockSurface()
{
    if (Is3DScreenImage())
        return false;
    if (lockCount == 0)
    {
        lockedDesc = Platform::SurfaceDesc();
        Platform::Surface* s = GetSurface();
        if (!s || Platform::Failed(s->Lock(lockedDesc)))
            return false;
    }
    ++lockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (Is3DScreenImage() || lockCount <= 0)
        return false;
    // The outermost unlock releases the surface; until then the pixel address in lockedDesc must
    // stay usable for the outer caller.
    if (--lockCount == 0 && surface)
        surface->Unlock();
    return true;
}

// Takes over a surface made elsewhere, together with its size. The attached flag keeps
// FreeDerivedData, FreeAllCaches and DiscardPixels from touching it.
void DDImage::AttachSurface(const SurfacePtr& attached)
{
    attachedSurface = true;
    surface = attached;
    if (surface)
    {
        width = surface->Width();
        height = surface->Height();
    }
    noSoftwareAccess = false;
}

void DDImage::PreferVideoMemory(bool video)
{
    if (video == videoMemory)
        return;
    videoMemory = video;
    // The pixels are fetched before the surface goes, so that the next GetSurface can build one in
    // the other kind of memory.
    ArgbPixels();
    DropSurface();
}

bool DDImage::ApplyFirstPixelColorKey()
{
    if (!CreateSurface())
        return false;
    if (noSoftwareAccess || !hasTransparency || !firstPixelColorKey)
        return true;
    if (!LockSurface())
        return true;
    // The key is read back from the surface, so it is already in the surface's own format and
    // needs no conversion. The return value tells whether a surface exists; it is true as well
    // when no key had to be set.
    surface->SetColorKey(ReadValue(lockedDesc, 0, 0));
    return UnlockSurface();
}

void DDImage::RecomputeAlphaFlags()
{
    // While a surface exists the flags stay as they are. MakeSurface calls this before it has one,
    // so its alpha check sees fresh flags.
    if (surface)
        return;
    MemoryImage::RecomputeAlphaFlags();
}

// Returns the ARGB array if there is one, else reads the surface, else lets the base build it from
// its own forms. Null means that the surface may not be read or could not be locked.
uint32_t* DDImage::ArgbPixels()
{
    if (bits)
        return bits.get();
    if (!surface)
        return MemoryImage::ArgbPixels();
    if (noSoftwareAccess || !LockSurface())
        return nullptr;
    uint32_t* fresh = EmptyBits();
    const int32_t depth = lockedDesc.format.bitCount;
    // At other depths the array stays zeroed, that is fully transparent.
    if (depth == 16 || depth == 32)
    {
        const bool keyed = hasTransparency && surface->HasColorKey();
        const uint32_t key = surface->ColorKey();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const uint32_t v = ReadValue(lockedDesc, x, y);
                // A pixel equal to the key becomes 0, the others come back opaque. That is enough,
                // because a picture with partial alpha is not turned into a surface.
                fresh[size_t(y) * size_t(width) + size_t(x)] =
                    keyed && v == key ? 0u : FromSurfaceValue(v, *display);
            }
    }
    UnlockSurface();
    return fresh;
}

// Gives a blank ARGB array without losing the other forms. They are moved aside while the base
// runs, as it would otherwise fill the array from them, and put back afterwards.
uint32_t* DDImage::EmptyBits()
{
    // The base makes a zeroed pixel array (with its guard word) when it has no other form.
    auto table = std::move(colorTable);
    auto indices = std::move(colorIndices);
    auto formatted = std::move(displayPixels);
    TextureGrid* texture = std::exchange(textureRecord, nullptr);
    bits.reset();
    uint32_t* fresh = MemoryImage::ArgbPixels();
    colorTable = std::move(table);
    colorIndices = std::move(indices);
    displayPixels = std::move(formatted);
    textureRecord = texture;
    return fresh;
}

// Sets the size and drops what belonged to the old picture. No pixels are made yet; that happens
// when they are first asked for.
void DDImage::Allocate(int32_t w, int32_t h)
{
    bits.reset();
    colorIndices.reset();
    colorTable.reset();
    width = w;
    height = h;
    MarkPixelsChanged();
}

// The memory pixels are now the valid ones, so the surface is released without being read back, as
// DropSurface might do. An open lock is ended first.
void DDImage::MarkPixelsChanged()
{
    MemoryImage::MarkPixelsChanged();
    if (lockCount > 0 && surface)
        surface->Unlock();
    lockCount = 0;
    surface.reset();
    attachedSurface = false;
}

void DDImage::ReapplyStorageOptions()
{
    MemoryImage::ReapplyStorageOptions();
    if (wantsSurface)
        CreateSurface();
}

void DDImage::DiscardPixels()
{
    if (attachedSurface)
        return;
    discardPixels = true;
    // Has to run while there are still pixels to examine.
    RecomputeAlphaFlags();
    if (app && app->Is3DAccelerated())
    {
        if (surface)
        {
            // With 3-D the surface is of no further use as a store: its pixels go back to memory
            // first, and the base then decides what to keep.
            ArgbPixels();
            DropSurface();
        }
        MemoryImage::DiscardPixels();
        return;
    }
    // Without 3-D the surface becomes the only store of the picture, and the memory forms are
    // freed once it exists. If it cannot be made, the base handles the memory forms.
    if (wantsSurface && CreateSurface())
    {
        bits.reset();
        colorIndices.reset();
        colorTable.reset();
        return;
    }
    MemoryImage::DiscardPixels();
}

void DDImage::FreeDerivedData()
{
    if (attachedSurface)
        return;
    MemoryImage::FreeDerivedData();
    // Follows the base call, so DropSurface sees which memory forms are left and reads the surface
    // back if there are none.
    DropSurface();
}

void DDImage::FreeAllCaches()
{
    if (attachedSurface)
        return;
    MemoryImage::FreeAllCaches();
    DropSurface();
}

bool DDImage::ConvertToPalette()
{
    if (!MemoryImage::ConvertToPalette())
        return false;
    // The palette now holds the picture, so DropSurface need not read the surface back.
    DropSurface();
    return true;
}

// Whether drawing must go to the memory pixels. GetSurface comes last because it may create a
// surface, which the cheaper tests can spare. A false result guarantees a display and a surface,
// and callers use *display without another check. With strictKey any transparency leads to memory;
// otherwise a first-pixel key is accepted.
bool DDImage::TakesMemoryPath(bool strictKey)
{
    return drawToBits || hasAlpha || (hasTransparency && (strictKey || !firstPixelColorKey)) ||
           DisplayIs3D() || !display || !GetSurface();
}

bool DDImage::FillPolygonAccelerated(const PolygonPoint* points, int count, const Rect& clip,
                                     const Color& color, BlendMode mode, int tx, int ty, int)
{
    // False tells the caller that nothing was drawn and that it has to fill the polygon by other
    // means.
    if (!Is3DScreenImage())
        return false;
    Device().FillPolygon(color, points, count, &clip, mode, tx, ty);
    return true;
}

void DDImage::FillRectangle(const Rect& rect, const Color& color, BlendMode mode)
{
    if (Is3DScreenImage())
    {
        Device().FillRect(rect, color, mode);
        return;
    }
    RecomputeAlphaFlags();
    if (TakesMemoryPath(false))
    {
        MemoryImage::FillRectangle(rect, color, mode);
        return;
    }
    if (mode == BlendMode::Normal)
        SurfaceFillNormal(rect, color);
    else if (mode == BlendMode::Additive)
        SurfaceFillAdditive(rect, color);
    // From here on the surface alone holds the current picture.
    FreeAllButSurface();
}

void DDImage::DrawLineSegment(double x1, double y1, double x2, double y2, const Color& color,
                              BlendMode mode)
{
    if (Is3DScreenImage())
    {
        Device().DrawLine(color, mode, x1, y1, x2, y2);
        return;
    }
    if (TakesMemoryPath(true))
    {
        MemoryImage::DrawLineSegment(x1, y1, x2, y2, color, mode);
        return;
    }
    if (y1 == y2)
    {
        const int32_t x = TruncateToInt32(std::min(x1, x2));
        // Both ends belong to the line: from x 2.0 to 5.0 it starts at 2 and is 5 - 2 + 1 = 4
        // pixels wide, and y2 - y1 + 1.0 makes it one pixel high.
        FillRectangle(Rect(x, TruncateToInt32(y1), TruncateToInt32(std::max(x1, x2)) - x + 1,
                           TruncateToInt32(y2 - y1 + 1.0)),
                      color, mode);
        return;
    }
    if (x1 == x2)
    {
        const int32_t y = TruncateToInt32(std::min(y1, y2));
        FillRectangle(Rect(TruncateToInt32(x1), y, TruncateToInt32(x2 - x1 + 1.0),
                           TruncateToInt32(std::max(y1, y2)) - y + 1),
                      color, mode);
        return;
    }
    RecomputeAlphaFlags();
    if (mode == BlendMode::Normal)
        SurfaceLineNormal(x1, y1, x2, y2, color);
    else if (mode == BlendMode::Additive)
        SurfaceLineAdditive(x1, y1, x2, y2, color);
    FreeAllButSurface();
}

void DDImage::DrawLineSmooth(double x1, double y1, double x2, double y2, const Color& color,
                             BlendMode mode)
{
    if (Is3DScreenImage())
    {
        Device().DrawLine(color, mode, x1, y1, x2, y2);
        return;
    }
    if (TakesMemoryPath(true))
    {
        MemoryImage::DrawLineSmooth(x1, y1, x2, y2, color, mode);
        return;
    }
    // A line along an axis has no steps to smooth, so it goes the shorter way through a filled
    // rectangle.
    if (y1 == y2 || x1 == x2)
    {
        DrawLineSegment(x1, y1, x2, y2, color, mode);
        return;
    }
    RecomputeAlphaFlags();
    if (mode == BlendMode::Normal)
        SurfaceSmoothLineNormal(x1, y1, x2, y2, color);
    else if (mode == BlendMode::Additive)
        SurfaceSmoothLineAdditive(x1, y1, x2, y2, color);
    FreeAllButSurface();
}

void DDImage::SurfaceFillNormal(const Rect& rect, const Color& color)
{
    if (noSoftwareAccess)
        return;
    // An opaque fill is left to the surface, which does it when the pixels are next used, or
    // not at all when a copy covers it first (a backdrop over the black behind it).
    if (color.alpha >= 255 && lockCount == 0 && display && GetSurface())
    {
        // The deferred fill gets bare edges, so the rectangle is cut to the surface here. Right
        // and bottom are exclusive: x 10 with width 5 gives the edges 10 and 15.
        const Rect inside = rect.Intersection(Rect(0, 0, surface->Width(), surface->Height()));
        if (inside.width <= 0 || inside.height <= 0)
            return;
        const uint32_t value =
            SurfaceFiller::OpaqueValue(SurfaceTarget(surface->Describe(), *display), color);
        const Platform::SurfaceRect edges{inside.x, inside.y, inside.x + inside.width,
                                          inside.y + inside.height};
        // If the surface does not take the order, the fill is done under a lock below.
        if (!Platform::Failed(surface->FillLater(edges, value)))
            return;
    }
    if (!LockSurface())
        return;
    SurfaceFiller::FillNormal(SurfaceTarget(lockedDesc, *display), rect, color);
    UnlockSurface();
}

void DDImage::SurfaceFillAdditive(const Rect& rect, const Color& color)
{
    if (noSoftwareAccess || !LockSurface())
        return;
    SurfaceFiller::FillAdditive(SurfaceTarget(lockedDesc, *display), rect, color);
    UnlockSurface();
}

void DDImage::SurfaceLineNormal(double x1, double y1, double x2, double y2, const Color& color)
{
    if (noSoftwareAccess || !LockSurface())
        return;
    SurfaceFiller::Line(SurfaceTarget(lockedDesc, *display), x1, y1, x2, y2, color, false);
    UnlockSurface();
}

void DDImage::SurfaceLineAdditive(double x1, double y1, double x2, double y2, const Color& color)
{
    if (noSoftwareAccess || !LockSurface())
        return;
    SurfaceFiller::Line(SurfaceTarget(lockedDesc, *display), x1, y1, x2, y2, color, true);
    UnlockSurface();
}

void DDImage::SurfaceSmoothLineNormal(double x1, double y1, double x2, double y2,
                                      const Color& color)
{
    if (!LockSurface())
        return;
    SurfaceFiller::SmoothLine(SurfaceTarget(lockedDesc, *display), x1, y1, x2, y2, color);
    UnlockSurface();
}

// Copies from surface to surface without going through memory. The last argument of Blit tells it
// to leave out the source's key colour when the source has transparency.
void DDImage::HardwareBlit(DDImage* source, int x, int y, const Rect& sourceRect)
{
    Platform::Surface* from = source->GetSurface();
    Platform::Surface* to = GetSurface();
    if (!from || !to)
        return;
    // The blit runs on an unlocked surface, so a lock held by a caller is suspended and taken
    // again afterwards, with lockCount unchanged. The new lock refills lockedDesc, because the
    // pixel address may differ. If it fails, the count falls to 0, so that UnlockSurface does not
    // release a lock nobody holds.
    if (lockCount > 0)
        to->Unlock();
    // Both rectangles are kept inside their surfaces.
    BlitArea area;
    if (BlitArea::Clip(sourceRect, x, y, source->width, source->height, width, height, false, area))
        to->Blit(Platform::SurfaceRect{area.destX, area.destY, area.destX + area.width,
                                       area.destY + area.height},
                 *from,
                 Platform::SurfaceRect{area.sourceX, area.sourceY, area.sourceX + area.width,
                                       area.sourceY + area.height},
                 source->hasTransparency);
    if (lockCount >= 1 && Platform::Failed(to->Lock(lockedDesc)))
        lockCount = 0;
}

void DDImage::BlitAt(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                     BlendMode mode)
{
    source->drawnAsSource = true;
    RecomputeAlphaFlags();
    if (Is3DScreenImage())
    {
        // The frame lives on the device, so a copy between surfaces would not reach it.
        Device().BlitAt(dynamic_cast<MemoryImage*>(source), float(x), float(y), sourceRect, color,
                        mode, false);
        return;
    }
    // Like TakesMemoryPath(false), except that a cursor image may use its surface in 3-D mode too.
    const bool memory = drawToBits || hasAlpha || (hasTransparency && !firstPixelColorKey) ||
                        (DisplayIs3D() && !IsCursorImage()) || !display || !GetSurface();
    if (memory)
    {
        MemoryImage::BlitAt(source, x, y, sourceRect, color, mode);
        return;
    }
    if (mode == BlendMode::Normal)
        SurfaceBlitNormal(source, x, y, sourceRect, color);
    else if (mode == BlendMode::Additive)
        SurfaceBlitAdditive(source, x, y, sourceRect, color);
    FreeAllButSurface();
}

void DDImage::BlitMirrored(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                           BlendMode mode)
{
    RecomputeAlphaFlags();
    if (Is3DScreenImage())
    {
        Device().BlitMirrored(dynamic_cast<MemoryImage*>(source), float(x), float(y), sourceRect,
                              color, mode);
        return;
    }
    if (TakesMemoryPath(false))
    {
        MemoryImage::BlitMirrored(source, x, y, sourceRect, color, mode);
        return;
    }
    if (mode == BlendMode::Normal)
        SurfaceBlitMirroredNormal(source, x, y, sourceRect, color);
    else if (mode == BlendMode::Additive)
        SurfaceBlitMirroredAdditive(source, x, y, sourceRect, color);
    FreeAllButSurface();
}

void DDImage::SurfaceBlitNormal(Image* source, int x, int y, const Rect& sourceRect,
                                const Color& color)
{
    source->drawnAsSource = true;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image)
        return;
    auto* ddSource = dynamic_cast<DDImage*>(source);
    const bool white = color == Color::White;
    // A source that changes often and has no surface skips the alpha scan and the display copy,
    // which the next change would make worthless. Just an untinted draw can take this route.
    if (image->changesOften && !(ddSource && ddSource->surface) && !noSoftwareAccess && white)
    {
        SurfaceBlit(source, x, y, sourceRect, color, false, false);
        return;
    }
    image->RecomputeAlphaFlags();
    // Partial alpha and a tint need arithmetic for each pixel, which a plain surface copy does not
    // do.
    if (image->hasAlpha || !white)
    {
        SurfaceBlit(source, x, y, sourceRect, color, false, false);
        return;
    }
    // Copy path: a surface source goes to the surfaces unless it would read video memory
    // into system memory.
    if (ddSource && ddSource->display && ddSource->surface &&
        !(!videoMemory && ddSource->videoMemory))
    {
        HardwareBlit(ddSource, x, y, sourceRect);
        return;
    }
    SurfaceBlit(source, x, y, sourceRect, color, false, false);
}

void DDImage::SurfaceBlitAdditive(Image* source, int x, int y, const Rect& sourceRect,
                                  const Color& color)
{
    SurfaceBlit(source, x, y, sourceRect, color, true, false);
}

void DDImage::SurfaceBlitMirroredNormal(Image* source, int x, int y, const Rect& sourceRect,
                                        const Color& color)
{
    SurfaceBlit(source, x, y, sourceRect, color, false, true);
}

void DDImage::SurfaceBlitMirroredAdditive(Image* source, int x, int y, const Rect& sourceRect,
                                          const Color& color)
{
    SurfaceBlit(source, x, y, sourceRect, color, true, true);
}

void DDImage::SurfaceBlit(Image* source, int x, int y, const Rect& sourceRect, const Color& color,
                          bool additive, bool mirrored)
{
    source->drawnAsSource = true;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image || noSoftwareAccess)
        return;
    BlitArea area;
    // Clip cuts the area to both images and takes their sizes and the mirroring into account.
    // False means that nothing is left to draw.
    if (!BlitArea::Clip(sourceRect, x, y, image->width, image->height, width, height, mirrored,
                        area))
        return;
    image->RecomputeAlphaFlags();
    const bool white = color == Color::White;
    auto* ddSource = dynamic_cast<DDImage*>(source);
    // The same test as in SurfaceBlitNormal, repeated because the additive and mirrored draws come
    // here directly.
    const bool often = image->changesOften && !(ddSource && ddSource->surface) && white;
    // The source's display pixels are made before the lock: a surface source may read back.
    if (!often)
        image->DisplayFormatPixels(*display);
    if (!LockSurface())
        return;
    const SurfaceTarget target(lockedDesc, *display);
    // The order matters: additive drawing handles tint and mirroring itself, the direct route
    // serves unmirrored sources that change often, and alpha, tint or mirroring take the mixing
    // route. What remains is a plain copy.
    if (additive)
        SurfaceBlitter::Additive(target, *image, *display, area, color, mirrored);
    else if (!mirrored && often)
        SurfaceBlitter::ChangesOften(target, *image, area);
    else if (mirrored || image->hasAlpha || !white)
        SurfaceBlitter::AlphaPath(target, *image, *display, area, color, mirrored);
    else
        SurfaceBlitter::SoftwareCopy(target, *image, *display, area);
    UnlockSurface();
}

void DDImage::BlitAtFloat(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                          const Color& color, BlendMode mode)
{
    source->drawnAsSource = true;
    if (Is3DScreenImage())
    {
        auto* image = dynamic_cast<MemoryImage*>(source);
        const FRect placed(x, y, sourceRect.width, sourceRect.height);
        const FRect inside = FRect::Intersection(placed, FRect(clip));
        // An unchanged size after the intersection means that the picture lies wholly within the
        // clip and needs no clipping. A 64-pixel picture at x 90 under a clip that ends at 100
        // keeps 10 pixels and goes the clipped way; with nothing left, nothing is drawn.
        if (inside.width == placed.width && inside.height == placed.height)
            Device().BlitAt(image, x, y, sourceRect, color, mode, true);
        else if (inside.width > 0 && inside.height > 0)
            Device().BlitAtFloatClipped(image, x, y, sourceRect, clip, color, mode);
        return;
    }
    // Outside the 3-D screen a fractional position is drawn as a rotation by angle 0.
    BlitRotated(source, x, y, sourceRect, clip, color, mode, 0.0, 0.0f, 0.0f);
}

void DDImage::BlitRotated(Image* source, float x, float y, const Rect& sourceRect, const Rect& clip,
                          const Color& color, BlendMode mode, double angle, float centerX,
                          float centerY)
{
    source->drawnAsSource = true;
    if (noSoftwareAccess)
        return;
    RecomputeAlphaFlags();
    if (Is3DScreenImage())
    {
        Device().BlitRotated(dynamic_cast<MemoryImage*>(source), x, y, clip, color, mode, centerX,
                             centerY, sourceRect, angle);
        return;
    }
    if (TakesMemoryPath(false))
    {
        MemoryImage::BlitRotated(source, x, y, sourceRect, clip, color, mode, angle, centerX,
                                 centerY);
        return;
    }
    FRect box;
    // Gives the box that the rotated picture covers within the clip. When they do not meet, the
    // target keeps its memory forms, since nothing changes.
    if (!RotatedBlit::Bounds(sourceRect, x, y, clip, angle, centerX, centerY, box))
        return;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (image)
    {
        image->RecomputeAlphaFlags();
        // Made before the target is locked, as a source that lives in a surface has to lock that
        // one to read its pixels.
        image->ArgbPixels();
        if (LockSurface())
        {
            SurfaceTransformer::Rotated(SurfaceTarget(lockedDesc, *display), *image, sourceRect, x,
                                        y, box, angle, centerX, centerY, color,
                                        mode != BlendMode::Normal);
            UnlockSurface();
        }
    }
    FreeAllButSurface();
}

void DDImage::BlitStretched(Image* source, const Rect& destRect, const Rect& sourceRect,
                            const Rect& clip, const Color& color, BlendMode mode, bool fastStretch)
{
    source->drawnAsSource = true;
    RecomputeAlphaFlags();
    if (Is3DScreenImage())
    {
        Device().BlitStretched(sourceRect, destRect, dynamic_cast<MemoryImage*>(source), clip,
                               color, mode, fastStretch, false);
        return;
    }
    Rect dest;
    FRect from;
    // Without a surface (one cannot be made) the picture is drawn in memory.
    if ((!fastStretch && TakesMemoryPath(true)) || !display || !GetSurface())
    {
        MemoryImage::BlitStretched(source, destRect, sourceRect, clip, color, mode, fastStretch);
        return;
    }
    if (!StretchBlit::Clip(destRect, sourceRect, clip, false, dest, from))
        return;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image)
        return;
    image->RecomputeAlphaFlags();
    auto* ddSource = dynamic_cast<DDImage*>(source);
    // The surfaces can do the stretch themselves if nothing has to be mixed: no tint, no additive
    // mode, no partial alpha. GetSurface stands last, since it may have to create the source's
    // surface.
    if (fastStretch && ddSource && ddSource->display && color == Color::White &&
        mode == BlendMode::Normal && !ddSource->hasAlpha && ddSource->GetSurface())
    {
        // As in HardwareBlit, a caller's lock is suspended for the blit and renewed after it.
        const bool wasLocked = lockCount > 0;
        if (wasLocked)
            surface->Unlock();
        const Platform::SurfaceRect to{dest.x, dest.y, dest.x + dest.width, dest.y + dest.height};
        // The source edges are fractional after clipping and are truncated one by one: 2.7 to 10.2
        // becomes 2 to 10.
        const Platform::SurfaceRect src{TruncateToInt32(from.x), TruncateToInt32(from.y),
                                        TruncateToInt32(from.x + from.width),
                                        TruncateToInt32(from.y + from.height)};
        surface->Blit(to, *ddSource->surface, src, ddSource->hasTransparency);
        if (wasLocked && Platform::Failed(surface->Lock(lockedDesc)))
        {
            lockCount = 0;
            return;
        }
        FreeAllButSurface();
        return;
    }
    if (fastStretch)
    {
        image->DisplayFormatPixels(*display);
        if (LockSurface())
        {
            SurfaceTransformer::StretchNearest(SurfaceTarget(lockedDesc, *display), *image,
                                               *display, dest, from, color,
                                               mode != BlendMode::Normal, false);
            UnlockSurface();
        }
        FreeAllButSurface();
        return;
    }
    // Filtered: resampled in memory, then blitted.
    MemoryImage scratch(app);
    // The scratch image has just the size of the clipped target area, so resampling starts at (0,
    // 0), and dest.x and dest.y come in with the blit. Colour and mode are applied there as well,
    // once.
    scratch.Allocate(dest.width, dest.height);
    scratch.ClearPixels();
    if (StretchBlit::Filtered(scratch, *image, Rect(0, 0, dest.width, dest.height), from))
        BlitAt(&scratch, dest.x, dest.y, Rect(0, 0, dest.width, dest.height), color, mode);
    FreeAllButSurface();
}

// On a surface this takes the nearest source pixel whatever fastStretch says; the flag matters for
// the device and the memory route.
void DDImage::BlitStretchedMirrored(Image* source, const Rect& destRect, const Rect& sourceRect,
                                    const Rect& clip, const Color& color, BlendMode mode,
                                    bool fastStretch)
{
    source->drawnAsSource = true;
    RecomputeAlphaFlags();
    if (Is3DScreenImage())
    {
        Device().BlitStretched(sourceRect, destRect, dynamic_cast<MemoryImage*>(source), clip,
                               color, mode, fastStretch, true);
        return;
    }
    if (TakesMemoryPath(false))
    {
        MemoryImage::BlitStretchedMirrored(source, destRect, sourceRect, clip, color, mode,
                                           fastStretch);
        return;
    }
    Rect dest;
    FRect from;
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (image && StretchBlit::Clip(destRect, sourceRect, clip, true, dest, from))
    {
        image->DisplayFormatPixels(*display);
        if (LockSurface())
        {
            SurfaceTransformer::StretchNearest(SurfaceTarget(lockedDesc, *display), *image,
                                               *display, dest, from, color,
                                               mode != BlendMode::Normal, true);
            UnlockSurface();
        }
    }
    FreeAllButSurface();
}

// Names the rasterizer's format for the locked surface, so it needs lockedDesc from an open lock.
// A depth of 32 is accepted without a look at the masks, while 16-bit formats must match exactly.
// When known is false, the returned format is a filler and nothing may be drawn with it.
RasterPixelFormat DDImage::SurfaceRasterFormat(bool& known) const
{
    known = true;
    if (lockedDesc.format.bitCount == 32)
        return RasterPixelFormat::Rgb888;
    if (lockedDesc.format == Platform::PixelFormat::Rgb565())
        return RasterPixelFormat::Rgb565;
    if (lockedDesc.format == Platform::PixelFormat::Rgb555())
        return RasterPixelFormat::Rgb555;
    known = false;
    return RasterPixelFormat::Rgb888;
}

void DDImage::BlitWithMatrix(Image* source, float x, float y, const Matrix3x3& matrix,
                             const Rect& clip, const Color& color, BlendMode mode,
                             const Rect& sourceRect, bool bilinear)
{
    source->drawnAsSource = true;
    if (Is3DScreenImage())
    {
        AffineMatrix transform;
        // Assigns just the 3x3 part; the rest of the transform keeps the state its constructor
        // gave it.
        static_cast<Matrix3x3&>(transform) = matrix;
        Device().BlitTransformed(dynamic_cast<MemoryImage*>(source), &clip, color, mode, sourceRect,
                                 transform, bilinear, x, y, true);
        return;
    }
    RecomputeAlphaFlags();
    if (TakesMemoryPath(false))
    {
        MemoryImage::BlitWithMatrix(source, x, y, matrix, clip, color, mode, sourceRect, bilinear);
        return;
    }
    auto* texture = dynamic_cast<MemoryImage*>(source);
    // The size check also guards the divisions by width and height below.
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return;
    texture->ArgbPixels();
    if (!LockSurface())
        return;
    bool known = false;
    const RasterPixelFormat format = SurfaceRasterFormat(known);
    if (known)
    {
        const float sw = float(sourceRect.width);
        const float sh = float(sourceRect.height);
        const float u0 = float(sourceRect.x) / float(texture->width);
        const float u1 = float(sourceRect.x + sourceRect.width) / float(texture->width);
        const float v0 = float(sourceRect.y) / float(texture->height);
        const float v1 = float(sourceRect.y + sourceRect.height) / float(texture->height);
        // The corners lie around the centre of the source rectangle, so the matrix turns and
        // scales about the centre, and (x, y) is where the centre lands before the matrix's own
        // offset. A source 64 wide has corners at -32 and 32; with the identity and x 100 the left
        // edge is at 100 - 32 - 0.5 = 67.5. A rectangle from 16 to 48 in a texture 64 wide gives u
        // from 0.25 to 0.75.
        const float corners[4][4] = {{-sw / 2, -sh / 2, u0, v0},
                                     {sw / 2, -sh / 2, u1, v0},
                                     {-sw / 2, sh / 2, u0, v1},
                                     {sw / 2, sh / 2, u1, v1}};
        TexturedVertex strip[4];
        for (int k = 0; k < 4; ++k)
        {
            const float px = corners[k][0];
            const float py = corners[k][1];
            strip[k].x = matrix.m00 * px + matrix.m01 * py + matrix.m02 + x - 0.5f;
            strip[k].y = matrix.m10 * px + matrix.m11 * py + matrix.m12 + y - 0.5f;
            strip[k].u = corners[k][2];
            strip[k].v = corners[k][3];
            strip[k].color = 0xFFFFFFFF;
        }
        // The rasterizer writes straight to the locked bits, so the area must not reach beyond the
        // surface, however large the caller's clip is.
        const Rect area = clip.Intersection(Rect(0, 0, width, height));
        if (area.width > 0 && area.height > 0)
            RasterizeTriangleStrip(area, color, strip, 4, texture, lockedDesc.bits,
                                   lockedDesc.pitch, format, bilinear, false);
    }
    UnlockSurface();
    FreeAllButSurface();
}

void DDImage::BlitTexturedTriangles(Image* source, const TexturedVertex* triangles,
                                    int triangleCount, const Rect& clip, const Color& color,
                                    BlendMode mode, float tx, float ty, bool bilinear)
{
    source->drawnAsSource = true;
    if (Is3DScreenImage())
    {
        Device().DrawTexturedTriangles(triangles, triangleCount, color, mode,
                                       dynamic_cast<MemoryImage*>(source), tx, ty, bilinear);
        return;
    }
    RecomputeAlphaFlags();
    if (TakesMemoryPath(false))
    {
        MemoryImage::BlitTexturedTriangles(source, triangles, triangleCount, clip, color, mode, tx,
                                           ty, bilinear);
        return;
    }
    auto* texture = dynamic_cast<MemoryImage*>(source);
    // Converted before the lock, as the source may have to lock its own surface for it.
    if (texture)
        texture->ArgbPixels();
    if (!LockSurface())
        return;
    bool known = false;
    const RasterPixelFormat format = SurfaceRasterFormat(known);
    const Rect area = clip.Intersection(Rect(0, 0, width, height));
    // An unknown format or an empty area draws nothing, but the lock is still released below.
    if (known && area.width > 0 && area.height > 0)
        RasterizeTriangles(area, color, triangles, triangleCount, tx, ty, texture, lockedDesc.bits,
                           lockedDesc.pitch, format, bilinear);
    UnlockSurface();
    FreeAllButSurface();
}

void DDImage::FillSpansWithCoverage(const Span* spans, int count, const Color& color,
                                    BlendMode mode, const uint8_t* coverage, int coverageX,
                                    int coverageY, int coveragePitch, int reserved)
{
    if (count <= 0)
        return;
    if (Is3DScreenImage())
    {
        // The 3-D frame cannot be locked for writing single pixels, so the spans take a detour
        // through a memory image.
        FillSpansThroughImage(spans, count, color, mode, coverage, coverageX, coverageY,
                              coveragePitch);
        return;
    }
    RecomputeAlphaFlags();
    if (TakesMemoryPath(false))
    {
        MemoryImage::FillSpansWithCoverage(spans, count, color, mode, coverage, coverageX,
                                           coverageY, coveragePitch, reserved);
        return;
    }
    if (!LockSurface())
        return;
    SurfaceTransformer::Coverage(SurfaceTarget(lockedDesc, *display), spans, count, color, coverage,
                                 coverageX, coverageY, coveragePitch);
    UnlockSurface();
    FreeAllButSurface();
}

} // namespace Vorn

namespace Vorn
{

// Draws the spans into a small image of their bounding box and sends that to the device as a
// picture. The caller has already ruled out an empty list.
void DDImage::FillSpansThroughImage(const Span* spans, int count, const Color& color,
                                    BlendMode mode, const uint8_t* coverage, int coverageX,
                                    int coverageY, int coveragePitch)
{
    // The bounds are kept in 64 bits, because x plus length could overflow an int32_t.
    int64_t top = INT32_MAX;
    int64_t bottom = INT32_MIN;
    int64_t left = INT32_MAX;
    int64_t right = INT32_MIN;
    for (int i = 0; i < count; ++i)
    {
        top = std::min<int64_t>(top, spans[i].y);
        bottom = std::max<int64_t>(bottom, spans[i].y);
        left = std::min<int64_t>(left, spans[i].x);
        // The last column is inclusive: x 10 with length 5 ends at 14.
        right = std::max<int64_t>(right, int64_t(spans[i].x) + spans[i].length - 1);
    }
    // Spans without any length leave right below left. A box wider or higher than the image is
    // dropped whole; one exactly as wide has right - left = width - 1 and passes. The limit also
    // keeps the memory for the box small.
    if (right < left || bottom < top || right - left >= width || bottom - top >= height)
        return;
    // The caller's spans are read-only, so a copy is moved to the box's origin.
    std::vector<Span> rebased(spans, spans + count);
    for (Span& span : rebased)
    {
        span.x -= int32_t(left);
        span.y -= int32_t(top);
    }
    MemoryImage box(app);
    box.Allocate(int32_t(right - left + 1), int32_t(bottom - top + 1));
    box.ClearPixels();
    // The coverage origin moves by the same left and top as the spans, so each pixel still finds
    // its own coverage value. With left 200, a span at 210 goes to 10 and a coverageX of 205 to 5:
    // the distance stays 5.
    box.MemoryImage::FillSpansWithCoverage(rebased.data(), count, color, mode, coverage,
                                           coverageX - int32_t(left), coverageY - int32_t(top),
                                           coveragePitch, 0);
    // The box goes back to where the spans were. It is blitted in white because the colour is
    // already in its pixels and would otherwise be applied twice.
    BlitAt(&box, int32_t(left), int32_t(top), Rect(0, 0, box.width, box.height), Color::White,
           mode);
}

} // namespace Vorn
