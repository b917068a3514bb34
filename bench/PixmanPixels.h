#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn::Bench
{

// ARGB words as pixman's a8r8g8b8 holds them: each colour channel times alpha / 255,
// rounded.
inline std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint32_t a = pixels[i] >> 24;
        auto ch = [&](int shift) { return (((pixels[i] >> shift) & 0xFF) * a + 127) / 255; };
        out[i] = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
    return out;
}

} // namespace Vorn::Bench
