#pragma once

#include <cstdint>

namespace Vorn
{

// Texture pixel formats, as bits so that a set of them fits in one word. The first three
// are the device's own texel formats; palette textures are never offered by it.
enum class TextureFormat : uint32_t
{
    None = 0,
    ARGB8888 = 1,
    ARGB4444 = 2,
    RGB565 = 4,
    PAL8 = 8,
};

inline bool HasFormat(uint32_t set, TextureFormat format)
{
    return (set & uint32_t(format)) != 0;
}

} // namespace Vorn
