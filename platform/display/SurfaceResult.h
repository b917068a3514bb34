#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Outcome of a surface or screen call; negative values are failures.
enum class SurfaceResult : int32_t
{
    Ok = 0,
    Generic = -1,
    InvalidPixelFormat = -2,
    InvalidRect = -3,
    SurfaceBusy = -4,
    NotLocked = -5,
    SurfaceLost = -6,
    OutOfMemory = -7,
    Unsupported = -8,
};

inline bool Failed(SurfaceResult result)
{
    return int32_t(result) < 0;
}

// The result's name, as error texts show it.
const char* SurfaceResultName(SurfaceResult result);

} // namespace Vorn::Platform
