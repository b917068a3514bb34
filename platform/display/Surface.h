#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/display/SurfaceDesc.h"
#include "platform/display/SurfaceRect.h"
#include "platform/display/SurfaceResult.h"

#include <cstdint>
#include <memory>

namespace Vorn::Platform
{

// A lockable pixel buffer in memory, 16 or 32 bits a pixel, rows padded beyond their
// width. "Video memory" is only a flag. A locked surface refuses blits and a second lock.
class Surface
{
public:
    // Unless zeroed, the pixels start undefined: for a creator that writes every row.
    Surface(int32_t width, int32_t height, const PixelFormat& format, bool videoMemory = false,
            bool zeroed = true);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Pitch() const { return pitch; }
    const PixelFormat& Format() const { return format; }
    bool VideoMemory() const { return videoMemory; }
    bool IsLocked() const { return locked; }

    // The whole surface; fails while locked or when a test asked for failures.
    SurfaceResult Lock(SurfaceDesc& out);
    SurfaceResult Unlock();
    // Size and format without the pixels.
    SurfaceDesc Describe() const;

    // The source colour key: source pixels of this value are left out by keyed blits.
    void SetColorKey(uint32_t key);
    void ClearColorKey();
    bool HasColorKey() const { return hasKey; }
    uint32_t ColorKey() const { return key; }

    // Copies the source rectangle onto the destination rectangle, sampling the nearest
    // source pixel when the sizes differ. Both rectangles must lie inside their surfaces;
    // the formats must be equal. With useSourceKey, keyed source pixels are skipped.
    SurfaceResult Blit(const SurfaceRect& dest, Surface& source, const SurfaceRect& sourceRect,
                       bool useSourceKey);
    // Fills the rectangle (inside the surface) with the pixel value when the pixels are next
    // used: locked, read, or drawn over by a blit that leaves some of them. A blit that
    // writes all of them first makes the fill unneeded. Refused while locked.
    SurfaceResult FillLater(const SurfaceRect& rect, uint32_t value);

    // Reads one pixel (unlocked access for tests and presenting).
    uint32_t PixelAt(int32_t x, int32_t y) const;
    const uint8_t* Row(int32_t y) const
    {
        FillNow();
        return pixels.get() + ptrdiff_t(y) * pitch;
    }

    // Test hooks: the next n locks, or every blit while set, fail.
    void FailNextLocks(int count) { failLocks = count; }
    void FailBlits(bool fail) { failBlits = fail; }

private:
    uint8_t* MutableRow(int32_t y) { return pixels.get() + ptrdiff_t(y) * pitch; }
    // Does a fill put off by FillLater.
    void FillNow() const
    {
        if (fillPending)
            DoPendingFill();
    }
    void DoPendingFill() const;
    uint32_t Read(const uint8_t* row, int32_t x) const;
    template <class T>
    void BlitPixels(const SurfaceRect& dest, const Surface& source, const SurfaceRect& sourceRect,
                    bool keyed);
    bool Inside(const SurfaceRect& rect) const;

    int32_t width;
    int32_t height;
    PixelFormat format;
    bool videoMemory;
    int32_t pitch;
    std::unique_ptr<uint8_t[]> pixels;
    bool locked = false;
    bool hasKey = false;
    uint32_t key = 0;
    int failLocks = 0;
    bool failBlits = false;
    // A fill put off: the pixels read as filled, so readers do it first.
    mutable bool fillPending = false;
    SurfaceRect fillRect;
    uint32_t fillValue = 0;
};

} // namespace Vorn::Platform
