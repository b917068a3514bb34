#include "framework/graphics/SaturationTable.h"

#include <array>
#include <cstddef>

namespace Vorn
{

namespace
{

constexpr std::array<uint8_t, SaturationTable::kSize> Build()
{
    std::array<uint8_t, SaturationTable::kSize> table{};
    for (int i = 0; i < SaturationTable::kSize; ++i)
        table[size_t(i)] = uint8_t(i < 256 ? i : 255);
    return table;
}

constexpr std::array<uint8_t, SaturationTable::kSize> kTable = Build();

} // namespace

const uint8_t* SaturationTable::Get()
{
    return kTable.data();
}

} // namespace Vorn
