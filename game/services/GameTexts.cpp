/*
 * Loads the numbered texts into a map from id to text and answers lookups from it. Load reads the
 * file's bytes, has them decoded to wide text and hands that to Parse, which fills the map line by
 * line and counts the lines it had to repair. Load then turns that count, or a table left empty,
 * into a warning.
 */
#include "game/services/GameTexts.h"

#include "game/services/DataFile.h"
#include "game/services/GameTextLines.h"
#include "game/services/WideLineReader.h"

#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <cstdint>
#include <cwchar>
#include <string>

namespace Vorn
{

namespace
{

// Whether a decoded character is no part of a text: a control character other than a tab and
// the line ends, half of a surrogate pair, a non-character, or the replacement character that
// failed decoding gives.
bool NotText(wchar_t c)
{
    const uint32_t code = static_cast<uint32_t>(c);
    return (code < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || code == 0x7F ||
           (code >= 0xD800 && code < 0xE000) || (code >= 0xFFFD && code <= 0xFFFF);
}

// Replaces what is not text in text by U+FFFD; whether anything was.
bool ReplaceNotText(std::wstring& text)
{
    bool replaced = false;
    for (wchar_t& c : text)
        if (NotText(c))
        {
            c = 0xFFFD;
            replaced = true;
        }
    return replaced;
}

std::string TextsRead(size_t count)
{
    return std::to_string(count) + (count == 1 ? " text" : " texts");
}

} // namespace

bool GameTexts::Load(const std::string& path, std::string* problem)
{
    // Emptied before the read, so that a failed load leaves no texts of an earlier one.
    texts.clear();
    const auto bytes = ReadDataFile(path, problem);
    if (!bytes)
        return false;
    const Replaced replaced = Parse(DecodeUnicodeText(*bytes));
    const std::string file = Platform::Cp1251ToUtf8(path);
    // An empty file gives no warning; bytes that yield no entry at all point to a wrong encoding
    // or layout.
    if (!bytes->empty() && texts.empty())
        Platform::WarningOutput::WriteOncePerFile(
            file, "not read as a texts table: the file must be UTF-16, or UTF-8 starting with its "
                  "signature (EF BB BF), in lines of a number and a text; the game goes on with "
                  "no texts");
    else if (replaced.lines > 0)
        Platform::WarningOutput::WriteOncePerFile(
            file,
            TextsRead(texts.size()) +
                " read; characters that are not text were replaced by U+FFFD on " +
                (replaced.lines == 1 ? "line " + std::to_string(replaced.first)
                                     : std::to_string(replaced.lines) + " lines, the first line " +
                                           std::to_string(replaced.first)));
    return true;
}

GameTexts::Replaced GameTexts::Parse(const std::wstring& text)
{
    Replaced replaced;
    WideLineReader reader(text);
    // The first empty line the reader returns ends the parse.
    for (std::wstring line = reader.ReadLine(); !line.empty(); line = reader.ReadLine())
    {
        const std::wstring word = line.substr(0, line.find(L' '));
        const int id = static_cast<int>(std::wcstol(word.c_str(), nullptr, 10));
        if (id == 0)
            continue;
        std::wstring& entry = texts[id];
        // "12 Hello" has the word "12" and the text from index 3, "Hello". "12" with or without a
        // space after it gives an empty text, and Has still answers true for it.
        entry = line.size() > word.size() + 1 ? line.substr(word.size() + 1) : std::wstring();
        // The repair runs for each entry, as it stands left of the &&; only the first repaired
        // line sets the number.
        if (ReplaceNotText(entry) && replaced.lines++ == 0)
            replaced.first = reader.LineNumber();
    }
    return replaced;
}

std::wstring GameTexts::Lookup(int id) const
{
    const auto it = texts.find(id);
    return it == texts.end() ? std::wstring() : it->second;
}

} // namespace Vorn
