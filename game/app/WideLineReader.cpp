/*
 * Cuts a wide string into lines, one per ReadLine call, while position moves forward through the
 * text and never back.
 */
#include "game/app/WideLineReader.h"

#include <utility>

namespace Vorn
{

WideLineReader::WideLineReader(std::wstring source, Escapes mode)
    : text(std::move(source)), escapes(mode)
{
}

std::wstring WideLineReader::ReadLine()
{
    std::wstring line;
    while (position < text.size())
    {
        const wchar_t c = text[position++];
        if (c == L'\n')
        {
            if (!line.empty())
                break;
            continue;
        }
        if (c == L'\t')
        {
            line += L"    ";
            continue;
        }
        if (c == L'\\' && position < text.size())
        {
            const wchar_t next = text[position];
            const bool profile = escapes == Escapes::Profile;
            if (next == L'n' || (profile && (next == L'\\' || next == L't')))
            {
                // Steps over the second character so that it cannot start another escape: in
                // Profile mode two backslashes and an n read as one backslash and the letter n.
                ++position;
                line += next == L'n' ? L'\n' : next == L't' ? L'\t' : L'\\';
                continue;
            }
        }
        line += c;
    }
    return line;
}

} // namespace Vorn
