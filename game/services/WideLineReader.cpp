#include "game/services/WideLineReader.h"

#include <utility>

namespace Vorn
{

WideLineReader::WideLineReader(std::wstring source) : text(std::move(source)) {}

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
