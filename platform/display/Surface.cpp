/*
 * Holds a block of pixels that callers write through Lock, read by row, or copy between surfaces
 * with Blit. FillLater only notes a fill; the next lock, row read or blit carries it out, unless
 * an unkeyed blit from another surface covers it and drops it. Blit checks state, format and
 * rectangles first, then BlitPixels scales with the pixel type that fits the depth.
 */
#include "platform/display/Surface.h"

#include "platform/display/NearestRows.h"
#include "platform/system/MemoryPages.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vorn::Platform
{

namespace
{

// Rows are padded to 8 bytes and then by 8 more, so code that assumes pitch = width
// shows its fault.
int32_t PitchFor(int32_t width, int32_t bytes)
{
    const int32_t row = std::max(width, 0) * bytes;
    // Five pixels of 2 bytes take 10 bytes, which round up to 16 and give a pitch of 24.
    return ((row + 7) & ~7) + 8;
}

} // namespace

Surface::Surface(int32_t width, int32_t height, const PixelFormat& format, bool videoMemory,
                 bool zeroed)
    : width(std::max(width, 0)), height(std::max(height, 0)), format(format),
      videoMemory(videoMemory), pitch(PitchFor(width, std::max(format.BytesPerPixel(), 1)))
{
    // A surface of no height still gets one row, and the pitch is at least 8, so the buffer is
    // never empty.
    const size_t bytes = size_t(pitch) * size_t(std::max(height, 1));
    pixels = zeroed ? std::make_unique<uint8_t[]>(bytes)
                    : std::make_unique_for_overwrite<uint8_t[]>(bytes);
    // A surface that is not cleared is written whole next: its pages are backed at once.
    if (!zeroed)
        PrefaultPages(pixels.get(), bytes);
}

SurfaceResult Surface::Lock(SurfaceDesc& out)
{
    if (failLocks > 0)
    {
        --failLocks;
        return SurfaceResult::SurfaceLost;
    }
    if (locked)
        return SurfaceResult::SurfaceBusy;
    // The caller gets a raw pointer, so a noted fill must land first; done later, it would
    // overwrite what the caller wrote.
    FillNow();
    locked = true;
    out = Describe();
    out.bits = pixels.get();
    return SurfaceResult::Ok;
}

SurfaceResult Surface::Unlock()
{
    if (!locked)
        return SurfaceResult::NotLocked;
    locked = false;
    return SurfaceResult::Ok;
}

SurfaceDesc Surface::Describe() const
{
    SurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.pitch = pitch;
    desc.format = format;
    return desc;
}

void Surface::SetColorKey(uint32_t value)
{
    hasKey = true;
    key = value;
}

void Surface::ClearColorKey()
{
    hasKey = false;
    key = 0;
}

uint32_t Surface::Read(const uint8_t* row, int32_t x) const
{
    if (format.bitCount == 16)
    {
        uint16_t v;
        std::memcpy(&v, row + size_t(x) * 2, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

uint32_t Surface::PixelAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return Read(Row(y), x);
}

SurfaceResult Surface::FillLater(const SurfaceRect& rect, uint32_t value)
{
    if (locked)
        return SurfaceResult::SurfaceBusy;
    if (!Inside(rect))
        return SurfaceResult::InvalidRect;
    // There is room for one noted fill, so an earlier one is done before its rectangle and value
    // are replaced.
    FillNow();
    fillPending = rect.Width() > 0 && rect.Height() > 0;
    fillRect = rect;
    fillValue = value;
    return SurfaceResult::Ok;
}

void Surface::DoPendingFill() const
{
    fillPending = false;
    for (int32_t y = fillRect.top; y < fillRect.bottom; ++y)
    {
        // The row is addressed directly, since Row would first ask for pending fills.
        uint8_t* row = pixels.get() + ptrdiff_t(y) * pitch;
        if (format.bitCount == 16)
            std::fill_n(reinterpret_cast<uint16_t*>(row) + fillRect.left, fillRect.Width(),
                        uint16_t(fillValue));
        else
            std::fill_n(reinterpret_cast<uint32_t*>(row) + fillRect.left, fillRect.Width(),
                        fillValue);
    }
}

bool Surface::Inside(const SurfaceRect& rect) const
{
    // Right and bottom are exclusive, so they may equal the size. Empty rectangles pass, inverted
    // ones do not.
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height &&
           rect.left <= rect.right && rect.top <= rect.bottom;
}

SurfaceResult Surface::Blit(const SurfaceRect& dest, Surface& source, const SurfaceRect& sourceRect,
                            bool useSourceKey)
{
    if (failBlits)
        return SurfaceResult::Generic;
    if (locked || source.locked)
        return SurfaceResult::SurfaceBusy;
    if (!(source.format == format))
        return SurfaceResult::InvalidPixelFormat;
    if (!Inside(dest) || !source.Inside(sourceRect))
        return SurfaceResult::InvalidRect;
    // Leaving here for empty rectangles also keeps a zero height from becoming a divisor in
    // BlitPixels.
    if (dest.Width() == 0 || dest.Height() == 0 || sourceRect.Width() == 0 ||
        sourceRect.Height() == 0)
        return SurfaceResult::Ok;
    // A keyed copy lets the old destination pixels show through, so it cannot replace a pending
    // fill. If the source has no key, the copy is a plain one.
    const bool keyed = useSourceKey && source.hasKey;
    source.FillNow();
    // A copy over the whole of a fill put off leaves nothing of it to do.
    if (fillPending && !keyed && &source != this && dest.left <= fillRect.left &&
        dest.top <= fillRect.top && dest.right >= fillRect.right && dest.bottom >= fillRect.bottom)
        fillPending = false;
    // BlitPixels writes through MutableRow, which does not run fills; one left pending would later
    // erase the copied pixels.
    FillNow();
    if (format.bitCount == 16)
        BlitPixels<uint16_t>(dest, source, sourceRect, keyed);
    else
        BlitPixels<uint32_t>(dest, source, sourceRect, keyed);
    return SurfaceResult::Ok;
}

template <class T>
void Surface::BlitPixels(const SurfaceRect& dest, const Surface& source,
                         const SurfaceRect& sourceRect, bool keyed)
{
    const int32_t sw = sourceRect.Width();
    const int32_t sh = sourceRect.Height();
    // A blit within one surface reads the old pixels: the source rectangle is copied first.
    std::vector<T> copy;
    const uint8_t* sourceBits = source.Row(sourceRect.top) + ptrdiff_t(sourceRect.left) * sizeof(T);
    ptrdiff_t sourcePitch = source.pitch;
    if (&source == this)
    {
        copy.resize(size_t(sw) * size_t(sh));
        for (int32_t y = 0; y < sh; ++y)
            std::memcpy(copy.data() + size_t(y) * size_t(sw),
                        sourceBits + ptrdiff_t(y) * sourcePitch, size_t(sw) * sizeof(T));
        sourceBits = reinterpret_cast<const uint8_t*>(copy.data());
        // The copy is packed without padding, so its pitch is just the rectangle's width in bytes.
        sourcePitch = ptrdiff_t(sw) * ptrdiff_t(sizeof(T));
    }
    // A key beyond the pixel's bits matches no pixel.
    const bool matches = keyed && source.key <= T(~T(0));
    // Narrowing the key to 16 bits would turn 0x1F800 into 0xF800, a real pixel value, so matches
    // is decided from the full key.
    NearestRows<T> rows(dest.Width(), sw, matches, T(source.key));
    const int32_t dh = dest.Height();
    for (int32_t y = 0; y < dh; ++y)
    {
        // Two source rows over four destination rows give 0, 0, 1, 1. The product is taken in 64
        // bits so large heights do not overflow, and the result stays below sh.
        const int32_t sy = int32_t(int64_t(y) * sh / dh);
        rows.Draw(reinterpret_cast<T*>(MutableRow(dest.top + y)) + dest.left,
                  reinterpret_cast<const T*>(sourceBits + ptrdiff_t(sy) * sourcePitch), sy);
    }
}

} // namespace Vorn::Platform
