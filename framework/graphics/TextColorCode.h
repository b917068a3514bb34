#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// Inline colour codes in text: "^RRGGBB" and any closing character sets a colour,
// "^oldclr^" returns to the colour a line began with, "^^" stands for one caret.
class TextColorCode
{
public:
    static constexpr wchar_t kCaret = L'^';
    static constexpr int32_t kLength = 8;

    // The 0xRRGGBB colour of the code at `at` (its caret); the whole code must lie
    // in the text. A code starting with "o" is "^oldclr^" (giving `entry`) or black.
    static uint32_t Read(const std::wstring& text, size_t at, uint32_t entry);

private:
    static uint32_t HexDigit(wchar_t c);
};

} // namespace Vorn
