#pragma once

#include <cstdint>

namespace Vorn
{

// The 512-entry table that additive drawing looks the sum of two channels up in:
// entry i is i below 256 and 255 from 256 on.
class SaturationTable
{
public:
    static constexpr int kSize = 512;

    // The application's table; a copy with the same entries while no application exists.
    static const uint8_t* Get();
};

} // namespace Vorn
