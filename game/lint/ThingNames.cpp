#include "game/lint/ThingNames.h"

#include "framework/core/Strings.h"

#include <cwctype>

namespace Vorn
{

std::wstring ThingNames::Words(const std::wstring& text)
{
    std::wstring words = L" ";
    for (const wchar_t c : LowerCaseCp1251W(text))
    {
        const bool letter = std::iswalnum(static_cast<wint_t>(c)) != 0;
        if (letter)
            words += c;
        else if (words.back() != L' ')
            words += L' ';
    }
    if (words.back() != L' ')
        words += L' ';
    return words;
}

bool ThingNames::Names(const std::wstring& text, const std::wstring& name)
{
    const std::wstring wanted = Words(name);
    return wanted != L" " && Words(text).find(wanted) != std::wstring::npos;
}

bool ThingNames::EndsWithName(const std::wstring& text, const std::wstring& name)
{
    const std::wstring wanted = Words(name);
    return wanted != L" " && Words(text).ends_with(wanted);
}

bool ThingNames::Same(const std::wstring& a, const std::wstring& b)
{
    return Words(a) == Words(b);
}

} // namespace Vorn
