#pragma once

#include <string>
#include <vector>

namespace Vorn
{

class ImageFont;

// The pixels a text leaves ink on, drawn with its line's top at (0, 0).
struct LintTextInk
{
    // The text as the font draws it.
    static LintTextInk Of(ImageFont& font, const std::wstring& text);

    bool At(int x, int y) const
    {
        return ink[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

    int width = 0, height = 0;
    std::vector<bool> ink;
};

} // namespace Vorn
