#include "game/app/GameTexts.h"

#include "game/app/GameTextLines.h"
#include "game/app/WideLineReader.h"
#include "platform/system/PathResolver.h"

#include <cwchar>
#include <fstream>
#include <iterator>

namespace Vorn
{

bool GameTexts::Load(const std::string& path)
{
    texts.clear();
    const auto host = Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data);
    if (!host)
        return false;
    std::ifstream in(*host, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Parse(DecodeUnicodeText(bytes));
    return true;
}

void GameTexts::Parse(const std::wstring& text)
{
    WideLineReader reader(text);
    for (std::wstring line = reader.ReadLine(); !line.empty(); line = reader.ReadLine())
    {
        const std::wstring word = line.substr(0, line.find(L' '));
        const int id = static_cast<int>(std::wcstol(word.c_str(), nullptr, 10));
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
