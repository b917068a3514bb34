#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// Outcome of a 3-D device call; negative values are failures.
enum class Device3DResult : int32_t
{
    Ok = 0,
    Generic = -1,
    InvalidParams = -2,
    OutOfVideoMemory = -3,
    Unsupported = -4,
    NoWindow = -5,
    NotLocked = -6,
};

inline bool Failed(Device3DResult result)
{
    return int32_t(result) < 0;
}

// The result's name, as error texts show it.
const char* Device3DResultName(Device3DResult result);

} // namespace Vorn::Platform
