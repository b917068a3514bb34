#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/display/SurfaceRect.h"

#include <cstdint>
#include <vector>

namespace Vorn::Platform
{

class Surface;

// The picture last put on the screen, kept to tell which parts of the next one differ.
// Changed rows that touch form one rectangle, as wide as the changed pixels of its rows.
class ChangedRows
{
public:
    // The rectangles of frame that differ from the kept picture, top to bottom; the kept
    // picture becomes frame. Without a kept picture of frame's size and format, the whole.
    const std::vector<SurfaceRect>& Find(const Surface& frame);
    // The next Find reports the whole frame.
    void Forget();

private:
    // The changed pixels of row y as [left, right); false when the row is unchanged.
    bool CompareRow(const uint8_t* row, int32_t y, int32_t& left, int32_t& right) const;
    void Keep(const uint8_t* row, int32_t y);
    void KeepWhole(const Surface& frame);

    int32_t width = 0;
    int32_t height = 0;
    int32_t pixelBytes = 0;
    PixelFormat format{0, 0, 0, 0};
    std::vector<uint8_t> kept;
    std::vector<SurfaceRect> changed;
};

} // namespace Vorn::Platform
