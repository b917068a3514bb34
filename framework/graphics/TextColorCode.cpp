/*
 * Reads the colour out of an inline code, either as six hex digits or as the return to the line's
 * first colour.
 */
#include "framework/graphics/TextColorCode.h"

namespace Vorn
{

uint32_t TextColorCode::HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
    {
        return static_cast<uint32_t>(c - L'0');
    }
    if (c >= L'A' && c <= L'F')
    {
        return static_cast<uint32_t>(c - L'A' + 10);
    }
    if (c >= L'a' && c <= L'f')
    {
        return static_cast<uint32_t>(c - L'a' + 10);
    }
    return 0;
}

uint32_t TextColorCode::Read(const std::wstring& text, size_t at, uint32_t entry)
{
    if (text[at + 1] == L'o')
    {
        return text.compare(at + 1, 6, L"oldclr") == 0 ? entry : 0;
    }
    uint32_t rgb = 0;
    for (size_t i = at + 1; i < at + 7; ++i)
    {
        // Each digit moves the earlier ones up four bits, so "FF8000" gives 0xFF8000. A character
        // that is no hex digit counts as 0.
        rgb = rgb << 4 | HexDigit(text[i]);
    }
    return rgb;
}

} // namespace Vorn
