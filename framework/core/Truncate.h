#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vorn
{

// Truncation toward zero held to the int32 range: a coordinate or size worked out in doubles
// never overflows, and NaN gives 0.
inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// The same held to +-9e15, where a 64-bit fixed-point position still has room to step.
inline int64_t TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value, -9.0e15, 9.0e15));
}

} // namespace Vorn
