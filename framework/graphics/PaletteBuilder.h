#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn
{

// Builds an indexed picture: palette slots in order of first appearance, at most 256.
class PaletteBuilder
{
public:
    // Writes one index per pixel and all 256 table entries (unused ones copy slot 0);
    // false when the pixels hold more than 256 distinct colours.
    static bool Build(const uint32_t* pixels, size_t count, uint8_t* indices, uint32_t* colorTable);
};

} // namespace Vorn
