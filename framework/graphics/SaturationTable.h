#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vorn
{

// The 512-entry table that additive drawing looks the sum of two channels up in:
// entry i is i below 256 and 255 from 256 on.
class SaturationTable
{
public:
    static constexpr int kSize = 512;
    using Entries = std::array<uint8_t, kSize>;

    static constexpr Entries Make()
    {
        Entries table{};
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = static_cast<uint8_t>(i < 256 ? i : 255);
        return table;
    }

    // The one table every drawing routine and the application read.
    static const Entries& Table();
    static const uint8_t* Get() { return Table().data(); }
};

} // namespace Vorn
