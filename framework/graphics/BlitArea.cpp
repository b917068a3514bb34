#include "framework/graphics/BlitArea.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// Cuts [start, start + length) to [0, limit); reports the amounts cut at each end.
void Cut(int64_t start, int64_t length, int64_t limit, int64_t& before, int64_t& after)
{
    before = std::max<int64_t>(0, -start);
    after = std::max<int64_t>(0, start + length - limit);
}

} // namespace

bool BlitArea::Clip(const Rect& source, int32_t x, int32_t y, int32_t sourceWidth,
                    int32_t sourceHeight, int32_t destWidth, int32_t destHeight, bool mirrored,
                    BlitArea& area)
{
    int64_t sx = source.x;
    int64_t sy = source.y;
    int64_t w = source.width;
    int64_t h = source.height;
    int64_t dx = x;
    int64_t dy = y;
    if (w <= 0 || h <= 0)
        return false;

    int64_t before = 0;
    int64_t after = 0;
    // Source bounds: columns cut from the source move the destination start only when
    // they lie on the side the destination begins with.
    Cut(sx, w, sourceWidth, before, after);
    sx += before;
    w -= before + after;
    dx += mirrored ? after : before;
    Cut(sy, h, sourceHeight, before, after);
    sy += before;
    h -= before + after;
    dy += before;
    if (w <= 0 || h <= 0)
        return false;

    // Destination bounds.
    Cut(dx, w, destWidth, before, after);
    dx += before;
    w -= before + after;
    sx += mirrored ? after : before;
    Cut(dy, h, destHeight, before, after);
    dy += before;
    h -= before + after;
    sy += before;
    if (w <= 0 || h <= 0)
        return false;

    area = BlitArea{int32_t(dx), int32_t(dy), int32_t(sx), int32_t(sy), int32_t(w), int32_t(h)};
    return true;
}

} // namespace Vorn
