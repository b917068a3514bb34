#pragma once

#include <cstdint>

namespace Vorn
{

// How a drawing operation combines its pixels with the destination. Values other than
// the two named ones may be passed; each operation says what it does with them.
enum class BlendMode : int32_t
{
    Normal = 0,
    Additive = 1,
};

} // namespace Vorn
