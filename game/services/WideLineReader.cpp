/*
 * Moves one position through the text it owns; the position and the count of feeds last between
 * calls.
 */
#include "game/services/WideLineReader.h"

#include <utility>

namespace Vorn
{

WideLineReader::WideLineReader(std::wstring source) : text(std::move(source)) {}

std::wstring WideLineReader::ReadLine()
{
    std::wstring line;
    lineNumber = feeds + 1;
    while (position < text.size())
    {
        const wchar_t c = text[position++];
        if (c == L'\n')
        {
            ++feeds;
            if (!line.empty())
                break;
            // For "\n\nab" the first line read is "ab", with number 3.
            lineNumber = feeds + 1;
            continue;
        }
        if (c == L'\t')
        {
            line += L"    ";
            continue;
        }
        // A backslash before any other character, or at the end of the text, is kept.
        if (c == L'\\' && position < text.size() && text[position] == L'n')
        {
            ++position;
            line += L'\n';
            continue;
        }
        line += c;
    }
    return line;
}

} // namespace Vorn
