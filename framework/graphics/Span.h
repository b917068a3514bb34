#pragma once

#include <cstdint>

namespace Vorn
{

// A horizontal run of pixels: row y, first column x, length in pixels.
struct Span
{
    int32_t y = 0;
    int32_t x = 0;
    int32_t length = 0;
};

} // namespace Vorn
