#include "game/services/GameTexts.h"

#include "game/services/DataFile.h"
#include "game/services/GameTextLines.h"
#include "game/services/WideLineReader.h"

#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>

namespace Vorn
{

namespace
{

// Whether decoded text holds only what text holds: no control characters other than tabs and
// line ends, no unpaired surrogates, no replacement or non-characters from failed decoding.
bool IsText(const std::wstring& text)
{
    return std::none_of(text.begin(), text.end(),
                        [](wchar_t c)
                        {
                            const uint32_t code = static_cast<uint32_t>(c);
                            return (code < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') ||
                                   code == 0x7F || (code >= 0xD800 && code < 0xE000) ||
                                   (code >= 0xFFFD && code <= 0xFFFF);
                        });
}

} // namespace

bool GameTexts::Load(const std::string& path)
{
    texts.clear();
    const auto bytes = ReadDataFile(path);
    if (!bytes)
        return false;
    const std::wstring text = DecodeUnicodeText(*bytes);
    Parse(text);
    if (!bytes->empty() && (texts.empty() || !IsText(text)))
        Platform::WarningOutput::WriteOncePerFile(
            Platform::Cp1251ToUtf8(path),
            "not read as a texts table: the file must be UTF-16, or UTF-8 starting with its "
            "signature (EF BB BF), in lines of a number and a text; the game goes on with " +
                (texts.empty() ? std::string("no texts")
                               : std::to_string(texts.size()) +
                                     (texts.size() == 1 ? " text" : " texts") + " read from it"));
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
