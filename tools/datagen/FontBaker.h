#pragma once

#include <string>

namespace DataGen
{

// Writes a bitmap font of the framework: a glyph picture rendered with FreeType (white,
// coverage as alpha, glyphs side by side) and its descriptor in the descriptor language.
class FontBaker
{
public:
    // descriptorPath ends in ".txt"; the picture goes beside it with ".png".
    static bool Bake(const std::string& descriptorPath, const std::string& family, int pixelSize,
                     bool bold);
    // The characters every generated font holds: ASCII 32-126 and the Russian letters.
    static std::wstring Characters();
};

} // namespace DataGen
