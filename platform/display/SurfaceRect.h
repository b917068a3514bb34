#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// A rectangle of a surface by its edges; right and bottom lie outside it.
struct SurfaceRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const SurfaceRect& other) const = default;
};

} // namespace Vorn::Platform
