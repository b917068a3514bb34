#pragma once

#include "framework/graphics/Font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vorn
{

// Makes the system font that controls fall back on when none was given them.
class SystemFontMaker
{
public:
    using Maker = std::function<std::unique_ptr<Font>(const std::string& face, int32_t points)>;

    static std::unique_ptr<Font> Make(const std::string& face, int32_t points);
    // Replaces how fonts are made (null: the default); for tests.
    static void SetMaker(Maker maker);

    static constexpr const char* kFace = "Arial Unicode MS";
};

} // namespace Vorn
