#include "framework/graphics/PaletteBuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Vorn
{

bool PaletteBuilder::Build(const uint32_t* pixels, size_t count, uint8_t* indices,
                           uint32_t* colorTable)
{
    // Colours seen so far, sorted by value, each with its slot.
    std::vector<std::pair<uint32_t, uint8_t>> seen;
    seen.reserve(256);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t color = pixels[i];
        auto at = std::lower_bound(seen.begin(), seen.end(), color,
                                   [](const auto& entry, uint32_t c) { return entry.first < c; });
        if (at == seen.end() || at->first != color)
        {
            if (seen.size() == 256)
                return false;
            const uint8_t slot = uint8_t(seen.size());
            colorTable[slot] = color;
            at = seen.insert(at, {color, slot});
        }
        indices[i] = at->second;
    }
    // Unused slots repeat slot 0 so that a scan of the whole table sees only real alphas.
    std::fill(colorTable + seen.size(), colorTable + 256, seen.empty() ? 0u : colorTable[0]);
    return true;
}

} // namespace Vorn
