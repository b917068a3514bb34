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

} // namespace

const std::vector<SurfaceRect>& ChangedRows::Find(const Surface& frame)
{
    changed.clear();
    if (frame.Width() != width || frame.Height() != height || !(frame.Format() == format) ||
        kept.empty())
    {
        KeepWhole(frame);
        if (width > 0 && height > 0)
            changed.push_back(SurfaceRect{0, 0, width, height});
        return changed;
    }
    bool open = false;
    for (int32_t y = 0; y < height; ++y)
    {
        int32_t left = 0;
        int32_t right = 0;
        if (!CompareRow(frame.Row(y), y, left, right))
        {
            open = false;
            continue;
        }
        Keep(frame.Row(y), y);
        if (open)
        {
            SurfaceRect& band = changed.back();
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
            band.bottom = y + 1;
        }
        else
            changed.push_back(SurfaceRect{left, y, right, y + 1});
        open = true;
    }
    return changed;
}

void ChangedRows::Forget()
{
    kept.clear();
}

bool ChangedRows::CompareRow(const uint8_t* row, int32_t y, int32_t& left, int32_t& right) const
{
    const size_t bytes = size_t(width) * size_t(pixelBytes);
    const uint8_t* old = kept.data() + size_t(y) * bytes;
    if (std::memcmp(row, old, bytes) == 0)
        return false;
    left = int32_t(FirstDifference(row, old, bytes) / size_t(pixelBytes));
    right =
        int32_t((EndOfDifference(row, old, bytes) + size_t(pixelBytes) - 1) / size_t(pixelBytes));
    return true;
}

void ChangedRows::Keep(const uint8_t* row, int32_t y)
{
    const size_t bytes = size_t(width) * size_t(pixelBytes);
    std::memcpy(kept.data() + size_t(y) * bytes, row, bytes);
}

void ChangedRows::KeepWhole(const Surface& frame)
{
    width = frame.Width();
    height = frame.Height();
    format = frame.Format();
    pixelBytes = format.bitCount / 8;
    kept.resize(size_t(width) * size_t(height) * size_t(pixelBytes));
    for (int32_t y = 0; y < height; ++y)
        Keep(frame.Row(y), y);
}

} // namespace Vorn::Platform
