#pragma once

#include "platform/display/PixelFormat.h"

#include <cstdint>

namespace Vorn::Platform
{

// What a locked surface hands out: its size, format and pixels. The pitch is the
// distance in bytes from one row to the next.
struct SurfaceDesc
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    PixelFormat format;
    uint8_t* bits = nullptr;
};

} // namespace Vorn::Platform
