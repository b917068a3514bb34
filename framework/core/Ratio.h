#pragma once

#include <cstdint>

namespace Vorn
{

// Reduced integer fraction, used for aspect ratios.
struct Ratio
{
    int32_t numerator = 1;
    int32_t denominator = 1;

    Ratio() = default;
    Ratio(int32_t n, int32_t d) { Set(n, d); }

    // Stores n:d divided by their greatest common divisor; 0:0 leaves the ratio as it is.
    void Set(int32_t n, int32_t d);

    bool operator==(const Ratio& other) const = default;
};

} // namespace Vorn
