/*
 * Holds numbered texts read from lines made of an id, a space and the text. Load clears the table
 * first, so a failed load leaves it empty, and Lookup gives an empty text for an unknown id.
 */
#include "game/app/GameTexts.h"

#include "game/app/DataFile.h"
#include "game/app/GameTextLines.h"
#include "game/app/WideLineReader.h"

#include <cwchar>

namespace Vorn
{

bool GameTexts::Load(const std::string& path)
{
    texts.clear();
    const auto bytes = ReadDataFile(path);
    if (!bytes)
        return false;
    Parse(DecodeUnicodeText(*bytes));
    return true;
}

void GameTexts::Parse(const std::wstring& text)
{
    WideLineReader reader(text);
    // An empty line ends the table just as the end of the file does.
    for (std::wstring line = reader.ReadLine(); !line.empty(); line = reader.ReadLine())
    {
        const std::wstring word = line.substr(0, line.find(L' '));
        const int id = static_cast<int>(std::wcstol(word.c_str(), nullptr, 10));
        // A word that does not start with a number also converts to 0, so such lines are skipped.
        if (id == 0)
            continue;
        texts[id] = line.size() > word.size() + 1 ? line.substr(word.size() + 1) : std::wstring();
    }
}

std::wstring GameTexts::Lookup(int id) const
{
    const auto it = texts.find(id);
    return it == texts.end() ? std::wstring() : it->second;
}

} // namespace Vorn
