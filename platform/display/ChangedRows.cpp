/*
 * Brings the kept picture up to date with a new frame while writing as few pixels as it can. Copy
 * checks formats, rectangles and locks first, then compares row by row, narrows each differing row
 * to its changed span and hands that span to Note, which builds the rectangles. The list is
 * emptied at the start of each Copy, so after a failed call it is empty.
 */
#include "platform/display/ChangedRows.h"

#include "platform/display/Surface.h"

#include <algorithm>
#include <cstring>

namespace Vorn::Platform
{

namespace
{

uint64_t Word(const uint8_t* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The index of the first byte where a and b differ; n when none does.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t n)
{
    // Equal words are skipped eight bytes at a time; the byte loop then finds the exact place
    // inside the first unequal word, or checks a tail shorter than eight bytes.
    size_t i = 0;
    while (i + 8 <= n && Word(a + i) == Word(b + i))
        i += 8;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// One past the last byte where a and b differ; 0 when none does.
size_t EndOfDifference(const uint8_t* a, const uint8_t* b, size_t n)
{
    while (n >= 8 && Word(a + n - 8) == Word(b + n - 8))
        n -= 8;
    while (n > 0 && a[n - 1] == b[n - 1])
        --n;
    return n;
}

bool Inside(const Surface& surface, const SurfaceRect& rect)
{
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
           rect.right <= surface.Width() && rect.bottom <= surface.Height();
}

} // namespace

SurfaceResult ChangedRows::Copy(Surface& shown, const SurfaceRect& to, const Surface& frame,
                                const SurfaceRect& from)
{
    changed.clear();
    if (!(shown.Format() == frame.Format()))
        return SurfaceResult::InvalidPixelFormat;
    if (to.Width() != from.Width() || to.Height() != from.Height() || !Inside(shown, to) ||
        !Inside(frame, from))
        return SurfaceResult::InvalidRect;
    if (frame.IsLocked())
        return SurfaceResult::SurfaceBusy;
    SurfaceDesc desc;
    if (const SurfaceResult locked = shown.Lock(desc); Failed(locked))
        return locked;
    // From here on nothing returns before Unlock, so the lock on shown is released on every path.
    const size_t pixelBytes = size_t(frame.Format().BytesPerPixel());
    const size_t bytes = size_t(to.Width()) * pixelBytes;
    bool joined = false;
    for (int32_t y = 0; y < to.Height() && bytes > 0; ++y)
    {
        const uint8_t* row = frame.Row(from.top + y) + size_t(from.left) * pixelBytes;
        uint8_t* kept =
            desc.bits + ptrdiff_t(to.top + y) * desc.pitch + size_t(to.left) * pixelBytes;
        if (std::memcmp(row, kept, bytes) == 0)
        {
            joined = false;
            continue;
        }
        const size_t first = FirstDifference(row, kept, bytes) / pixelBytes;
        // The end rounds up so that a partly changed pixel is copied whole. With 4-byte pixels and
        // bytes 5 to 9 differing, first is 5 / 4 = 1 and end is (10 + 3) / 4 = 3: pixels 1 and 2.
        const size_t end = (EndOfDifference(row, kept, bytes) + pixelBytes - 1) / pixelBytes;
        std::memcpy(kept + first * pixelBytes, row + first * pixelBytes,
                    (end - first) * pixelBytes);
        Note(to.top + y, to.left + int32_t(first), to.left + int32_t(end), joined);
        joined = true;
    }
    shown.Unlock();
    return SurfaceResult::Ok;
}

void ChangedRows::Note(int32_t y, int32_t left, int32_t right, bool joined)
{
    if (!joined)
    {
        changed.push_back(SurfaceRect{left, y, right, y + 1});
        return;
    }
    // The band takes the union of the spans: [10, 12) on row 4 and [3, 5) on row 5 give columns 3
    // to 12, unchanged pixels included.
    SurfaceRect& band = changed.back();
    band.left = std::min(band.left, left);
    band.right = std::max(band.right, right);
    band.bottom = y + 1;
}

} // namespace Vorn::Platform
