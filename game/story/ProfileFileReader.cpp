/*
 * Reads a profile file held in memory as two-byte text units and hands it out line by line, with
 * escapes resolved. Each ReadWideLine overwrites the start and state of the last line, so a caller
 * has to ask for them before reading on. The static helpers turn a line into narrow text or
 * numbers. After damage, SkipToKeywordAfter searches the raw bytes for the next line at which
 * reading can resume.
 */
#include "game/story/ProfileFileReader.h"

#include "game/services/GameTextLines.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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

bool IsSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsControl(wchar_t c)
{
    // Tab and line feed are allowed because the escapes "\t" and "\n" put them into a text.
    return (c < 0x20 && c != L'\t' && c != L'\n') || (c >= 0x7F && c < 0xA0);
}

} // namespace

ProfileFileReader::ProfileFileReader(std::string_view fileBytes, bool fold)
    : bytes(fileBytes), foldCrLf(fold)
{
}

char16_t ProfileFileReader::UnitAt(size_t offset) const
{
    // The low byte comes first: the bytes 41 00 give "A". The caller makes sure that offset + 1 is
    // inside the file.
    return static_cast<char16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

// The length is in bytes and means something only when the result is true: 2 for a line feed, 4
// for a folded carriage return and line feed. Without folding, the carriage return stays in the
// line as a character.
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

// Units that do not fit are dropped, but the caller reads on to the line's end, so the next read
// starts at a real line and memory stays bounded.
void ProfileFileReader::Append(std::u16string& line, std::u16string_view units)
{
    if (line.size() + units.size() > kMaxTextUnits)
        lineState = LineState::TooLong;
    else
        line += units;
}

std::wstring ProfileFileReader::ReadWideLine()
{
    std::u16string line;
    lineStart = position;
    lineState = LineState::Text;
    size_t nulRun = 0;
    for (size_t end = 0; !AtEnd();)
    {
        if (LineEndAt(position, end))
        {
            position += end;
            // A line end before any character is a blank line: it is skipped and the line's start
            // moves past it.
            if (!line.empty())
                break;
            lineStart = position;
            continue;
        }
        const char16_t c = UnitAt(position);
        position += 2;
        // Counts zero units in a row; any other unit starts the count again, so scattered zeros do
        // not mark the line as no text.
        nulRun = c == 0 ? nulRun + 1 : 0;
        if (lineState == LineState::Text && nulRun == kZeroedRun)
            lineState = LineState::NotText;
        size_t ignored = 0;
        // Zero stands for no following unit, so a backslash at the end of a line stays a backslash
        // and never joins with the line end.
        const char16_t after = AtEnd() || LineEndAt(position, ignored) ? 0 : UnitAt(position);
        if (c == u'\t')
            Append(line, u"    ");
        else if (c == u'\\' && after != 0 && Escaped(after))
        {
            const char16_t escaped = Escaped(after);
            Append(line, std::u16string_view(&escaped, 1));
            // Steps over the escape's second unit. In an unknown escape such as "\q" the backslash
            // is kept and the "q" is read as the next character.
            position += 2;
        }
        else
            Append(line, std::u16string_view(&c, 1));
    }
    return Platform::Utf16ToWide(line);
}

std::string ProfileFileReader::Narrow(const std::wstring& line, bool* replaced)
{
    // One byte for each wide character, so the length never changes.
    std::string narrow(line.size(), '\0');
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (static_cast<uint32_t>(line[i]) <= 0xFF)
        {
            narrow[i] = static_cast<char>(line[i]);
            continue;
        }
        // For example, the Cyrillic capital A, U+0410, becomes the byte C0. The flag is only ever
        // set, so the caller has to clear it first.
        narrow[i] =
            Platform::Utf8ToCp1251(Platform::WideToUtf8(std::wstring_view(&line[i], 1))).front();
        if (replaced)
            *replaced = true;
    }
    return narrow;
}

bool ProfileFileReader::CannotBeShown(const std::wstring& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c)
                       { return IsControl(c) || IsSurrogate(c) || c == 0xFFFE || c == 0xFFFF; });
}

std::string ProfileFileReader::LastLineProblem() const
{
    switch (lineState)
    {
    case LineState::NotText:
        return "it is not text";
    case LineState::TooLong:
        return "it is longer than " + std::to_string(kMaxTextUnits) + " characters";
    case LineState::Text:
        break;
    }
    return {};
}

int ProfileFileReader::ToInt(const std::wstring& line)
{
    // A line without a number gives 0, and a value outside int is held at the limit: 3000000000
    // becomes 2147483647.
    const long long value = std::wcstoll(line.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float ProfileFileReader::ToFloat(const std::wstring& line)
{
    return std::wcstof(line.c_str(), nullptr);
}

void ProfileFileReader::ToFloatPair(const std::wstring& line, float& x, float& y)
{
    std::vector<std::wstring> words;
    SplitWideWords(line, words);
    // A missing number counts as 0, so "12.5" alone gives 12.5 and 0; words after the second are
    // ignored.
    x = words.size() > 0 ? ToFloat(words[0]) : 0;
    y = words.size() > 1 ? ToFloat(words[1]) : 0;
}

size_t ProfileFileReader::LineNumberAt(size_t offset) const
{
    // Line feeds at either alignment: the lines after a shift by an odd number of lost bytes
    // count as well.
    size_t line = 1;
    // Stops before the offset, so a line feed at the offset itself still belongs to the line it
    // ends.
    for (size_t at = 0; at + 1 < bytes.size() && at < offset; ++at)
        if (UnitAt(at) == u'\n')
        {
            ++line;
            ++at;
        }
    return line;
}

bool ProfileFileReader::LineAt(size_t offset, std::string_view word) const
{
    // A line starts at the beginning of the file or right after a line feed. Offset 1 is refused,
    // as no whole unit comes before it.
    if (offset > 0 && (offset < 2 || UnitAt(offset - 2) != u'\n'))
        return false;
    for (size_t i = 0; i < word.size(); ++i)
    {
        const size_t at = offset + 2 * i;
        if (at + 1 >= bytes.size() || UnitAt(at) != static_cast<char16_t>(word[i]))
            return false;
    }
    const size_t after = offset + 2 * word.size();
    size_t end = 0;
    // The word has to fill the line, so a longer word that begins with it does not match; the end
    // of the file also ends the line.
    return after + 1 >= bytes.size() || LineEndAt(after, end);
}

bool ProfileFileReader::SkipToKeywordAfter(size_t from)
{
    // Moves by single bytes, so a keyword is found even after an odd number of lost bytes.
    // Starting one past "from" keeps the search from finding the same line again.
    for (size_t offset = from + 1; offset + 1 < bytes.size(); ++offset)
    {
        if (LineAt(offset, kProfileStart) || LineAt(offset, kActiveUser))
        {
            position = offset;
            return true;
        }
    }
    // With no keyword left, the rest of the file is given up.
    position = bytes.size();
    return false;
}

} // namespace Vorn
