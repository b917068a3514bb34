/*
 * Turns raw text into the pieces the game's readers use: lines of a narrow stream, words, numbers,
 * and wide text decoded from a file's bytes. The functions keep no state between calls. Both word
 * splitters share one template, and both encodings of a text file end in the same folding of line
 * ends.
 */
#include "game/services/GameTextLines.h"

#include "platform/system/TextEncoding.h"

#include <cstdlib>

namespace Vorn
{

namespace
{

template <typename String> void SplitInto(const String& text, std::vector<String>& words)
{
    String word;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != ' ')
        {
            word += text[i];
            continue;
        }
        // A space ends a word only if no space stands right before it: " a  b " gives "", "a" and
        // "b".
        if (i == 0 || text[i - 1] != ' ')
            words.push_back(word);
        word.clear();
    }
    if (!word.empty())
        words.push_back(word);
}

std::wstring FoldLineEnds(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    // Only a carriage return right before a line feed goes; a lone one stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n'))
            result += text[i];
    return result;
}

} // namespace

std::string ReadTextLine8(std::istream& in)
{
    std::string line;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get())
    {
        if (c == '\n')
        {
            // Blank lines are passed over, so an empty result means the stream has ended.
            if (!line.empty())
                break;
            continue;
        }
        if (c == '\r')
            continue;
        if (c == '\t')
        {
            line += "    ";
            continue;
        }
        // peek leaves the next character in the stream, so a backslash before anything but n is
        // kept and that character is read as usual.
        if (c == '\\' && in.peek() == 'n')
        {
            in.get();
            line += '\n';
            continue;
        }
        line += static_cast<char>(c);
    }
    return line;
}

void SplitWords(const std::string& text, std::vector<std::string>& words)
{
    SplitInto(text, words);
}

void SplitWideWords(const std::wstring& text, std::vector<std::wstring>& words)
{
    SplitInto(text, words);
}

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    SplitWords(text, words);
    return words;
}

float ReadFloat(const std::string& text)
{
    return static_cast<float>(std::atof(text.c_str()));
}

std::wstring DecodeUtf16Le(std::string_view bytes)
{
    // The low byte comes first: the bytes 41 04 give 0x0441. The casts to uint8_t keep a byte of
    // 0x80 or more from turning negative and filling the high bits.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                         static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return Platform::Utf16ToWide(units);
}

std::wstring DecodeUnicodeText(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return FoldLineEnds(Platform::Utf8ToWide(bytes.substr(3)));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        bytes.remove_prefix(2);
    return FoldLineEnds(DecodeUtf16Le(bytes));
}

} // namespace Vorn
