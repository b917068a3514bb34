#include "platform/display/Surface.h"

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
    return ((row + 7) & ~7) + 8;
}

} // namespace

Surface::Surface(int32_t width, int32_t height, const PixelFormat& format, bool videoMemory,
                 bool zeroed)
    : width(std::max(width, 0)), height(std::max(height, 0)), format(format),
      videoMemory(videoMemory), pitch(PitchFor(width, std::max(format.BytesPerPixel(), 1)))
{
    const size_t bytes = size_t(pitch) * size_t(std::max(height, 1));
    pixels = zeroed ? std::make_unique<uint8_t[]>(bytes)
                    : std::make_unique_for_overwrite<uint8_t[]>(bytes);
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

void Surface::Write(uint8_t* row, int32_t x, uint32_t value)
{
    if (format.bitCount == 16)
    {
        const uint16_t v = uint16_t(value);
        std::memcpy(row + size_t(x) * 2, &v, 2);
        return;
    }
    std::memcpy(row + size_t(x) * 4, &value, 4);
}

uint32_t Surface::PixelAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return Read(Row(y), x);
}

bool Surface::Inside(const SurfaceRect& rect) const
{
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
    const int32_t dw = dest.Width();
    const int32_t dh = dest.Height();
    const int32_t sw = sourceRect.Width();
    const int32_t sh = sourceRect.Height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return SurfaceResult::Ok;
    const bool keyed = useSourceKey && source.hasKey;
    const uint32_t keyValue = source.key;
    const int32_t bytes = format.BytesPerPixel();
    if (!keyed && &source != this && dw == sw && dh == sh)
    {
        // A plain copy goes row by row.
        for (int32_t y = 0; y < dh; ++y)
            std::memcpy(MutableRow(dest.top + y) + ptrdiff_t(dest.left) * bytes,
                        source.Row(sourceRect.top + y) + ptrdiff_t(sourceRect.left) * bytes,
                        size_t(dw) * size_t(bytes));
        return SurfaceResult::Ok;
    }
    // Rows are gathered first, so a blit within one surface reads the old pixels.
    std::vector<uint32_t> line(static_cast<size_t>(dw));
    std::vector<uint32_t> copy;
    const bool same = &source == this;
    if (same)
    {
        copy.resize(size_t(sw) * size_t(sh));
        for (int32_t y = 0; y < sh; ++y)
            for (int32_t x = 0; x < sw; ++x)
                copy[size_t(y) * size_t(sw) + size_t(x)] =
                    Read(Row(sourceRect.top + y), sourceRect.left + x);
    }
    for (int32_t y = 0; y < dh; ++y)
    {
        const int32_t sy = int32_t(int64_t(y) * sh / dh);
        const uint8_t* from = source.Row(sourceRect.top + sy);
        for (int32_t x = 0; x < dw; ++x)
        {
            const int32_t sx = int32_t(int64_t(x) * sw / dw);
            line[size_t(x)] = same ? copy[size_t(sy) * size_t(sw) + size_t(sx)]
                                   : source.Read(from, sourceRect.left + sx);
        }
        uint8_t* to = MutableRow(dest.top + y);
        for (int32_t x = 0; x < dw; ++x)
            if (!keyed || line[size_t(x)] != keyValue)
                Write(to, dest.left + x, line[size_t(x)]);
    }
    return SurfaceResult::Ok;
}

} // namespace Vorn::Platform
