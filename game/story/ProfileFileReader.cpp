#include "game/story/ProfileFileReader.h"

#include "game/services/GameTextLines.h"
#include "platform/system/TextEncoding.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <vector>

namespace Vorn
{

namespace
{

// The character an escape "\c" stands for, or 0 when "\c" is no escape.
char16_t Escaped(char16_t c)
{
    switch (c)
    {
    case u'n':
        return u'\n';
    case u't':
        return u'\t';
    case u'\\':
        return u'\\';
    default:
        return 0;
    }
}

// Whether the whole of text is a number the conversion reads.
template <typename Number, typename Convert>
bool ReadNumber(const std::wstring& text, Number& value, Convert convert)
{
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    value = convert(text.c_str(), &end);
    return *end == L'\0' && end != text.c_str();
}

} // namespace

ProfileFileReader::ProfileFileReader(std::string_view fileBytes, bool fold)
    : bytes(fileBytes), foldCrLf(fold)
{
}

char16_t ProfileFileReader::UnitAt(size_t offset) const
{
    return static_cast<char16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

bool ProfileFileReader::LineEndAt(size_t offset, size_t& length) const
{
    if (offset + 1 >= bytes.size())
        return false;
    length = 2;
    if (UnitAt(offset) == u'\n')
        return true;
    length = 4;
    return foldCrLf && UnitAt(offset) == u'\r' && offset + 3 < bytes.size() &&
           UnitAt(offset + 2) == u'\n';
}

std::wstring ProfileFileReader::ReadWideLine()
{
    std::u16string line;
    lineStart = position;
    for (size_t end = 0; !AtEnd();)
    {
        if (LineEndAt(position, end))
        {
            position += end;
            if (!line.empty())
                break;
            lineStart = position;
            continue;
        }
        const char16_t c = UnitAt(position);
        position += 2;
        if (c == u'\t')
            line += u"    ";
        else if (c == u'\\' && !AtEnd() && Escaped(UnitAt(position)))
        {
            line += Escaped(UnitAt(position));
            position += 2;
        }
        else
            line += c;
    }
    return Platform::Utf16ToWide(line);
}

std::string ProfileFileReader::ReadLine()
{
    const std::wstring wide = ReadWideLine();
    std::string narrow(wide.size(), '\0');
    for (size_t i = 0; i < wide.size(); ++i)
        narrow[i] = static_cast<char>(wide[i] & 0xFF);
    return narrow;
}

bool ProfileFileReader::ReadInt(int& value)
{
    long number = 0;
    const bool read =
        ReadNumber(ReadWideLine(), number,
                   [](const wchar_t* s, wchar_t** e) { return std::wcstol(s, e, 10); });
    value = read && number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : 0;
    return read && errno == 0 && number == value;
}

bool ProfileFileReader::ReadFloat(float& value)
{
    return ReadNumber(ReadWideLine(), value,
                      [](const wchar_t* s, wchar_t** e) { return std::wcstof(s, e); });
}

bool ProfileFileReader::ReadFloatPair(float& x, float& y)
{
    std::vector<std::wstring> words;
    SplitWideWords(ReadWideLine(), words);
    auto convert = [](const wchar_t* s, wchar_t** e) { return std::wcstof(s, e); };
    return words.size() == 2 && ReadNumber(words[0], x, convert) &&
           ReadNumber(words[1], y, convert);
}

bool ProfileFileReader::ProfileStartAt(size_t offset) const
{
    if (offset > 0 && (offset < 2 || UnitAt(offset - 2) != u'\n'))
        return false;
    const size_t length = std::strlen(kProfileStart);
    for (size_t i = 0; i < length; ++i)
    {
        const size_t at = offset + 2 * i;
        if (at + 1 >= bytes.size() || UnitAt(at) != static_cast<char16_t>(kProfileStart[i]))
            return false;
    }
    const size_t after = offset + 2 * length;
    size_t end = 0;
    return after + 1 >= bytes.size() || LineEndAt(after, end);
}

bool ProfileFileReader::SkipToProfileAfter(size_t from)
{
    for (size_t offset = from + 1; offset + 1 < bytes.size(); ++offset)
    {
        if (!ProfileStartAt(offset))
            continue;
        position = offset;
        ReadLine();
        return true;
    }
    position = bytes.size();
    return false;
}

} // namespace Vorn
