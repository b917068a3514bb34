/*
 * Scans C++ source one line at a time and stops at each tunable site. NextSite looks at one
 * character, hands literals and comments to a skip method, and goes on from the position that
 * method leaves, which may be on a later line. The line buffer and position are shared by all of
 * them. An error is kept, so every later NextSite call returns false too.
 */
#include "framework/diagnostics/ModValLexer.h"

namespace Vorn
{

namespace
{

bool IsMacroLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EndsWithBackslash(const std::string& text)
{
    return !text.empty() && text.back() == '\\';
}

} // namespace

ModValLexer::ModValLexer(std::istream& source) : source(source) {}

bool ModValLexer::ReadLine()
{
    line.clear();
    position = 0;
    int c = source.get();
    if (c == std::char_traits<char>::eof())
        return false;
    for (; c != std::char_traits<char>::eof() && c != '\n'; c = source.get())
    {
        // Characters beyond the limit are read but not stored, so the next call still starts at a
        // true line start and lineNumber stays right.
        if (line.size() < kMaxLineLength)
            line.push_back(char(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++lineNumber;
    return true;
}

bool ModValLexer::NextSite(Site& site)
{
    while (error == Error::None)
    {
        if (!haveLine || position >= line.size())
        {
            haveLine = ReadLine();
            if (!haveLine)
                return false;
            continue;
        }
        const char c = line[position];
        const char previous = Previous();
        if (c == '"')
        {
            ++position;
            SkipStringLiteral();
        }
        else if (c == '/' && previous == '/')
            SkipLineComment();
        else if (c == '*' && previous == '/')
        {
            ++position;
            SkipBlockComment();
        }
        else if (c == '(' && IsSiteParenthesis())
        {
            ++position;
            site.line = lineNumber;
            // position already stands after the "(", so the next call goes on inside the value and
            // skips a string literal written there.
            site.valueText = line.substr(position);
            return true;
        }
        else
            ++position;
    }
    return false;
}

bool ModValLexer::IsSiteParenthesis() const
{
    // The M (and digit) and the character before them, all on this line.
    size_t m = position;
    // In " M1(" the parenthesis is at 3; the digit moves m to 2, so 'M' is checked at 1 and the
    // space at 0. An M in column 0 fails, as m must be at least 2.
    if (m >= 2 && line[m - 1] >= '1' && line[m - 1] <= '9')
        --m;
    return m >= 2 && line[m - 1] == 'M' && !IsMacroLetter(line[m - 2]);
}

bool ModValLexer::SkipStringLiteral()
{
    for (;;)
    {
        for (; position < line.size(); ++position)
        {
            // The character after a backslash is skipped unseen. When the backslash ends the line,
            // this step and the loop's own carry position to size() + 1, which is how the
            // continuation is recognised below; an escaped backslash at the end stops at size().
            if (line[position] == '\\')
                ++position;
            else if (line[position] == '"')
            {
                ++position;
                return true;
            }
        }
        // The line ended inside the literal: only an unescaped backslash at its end
        // carries the literal on.
        const bool continued = position == line.size() + 1;
        if (!continued || !ReadLine())
        {
            error = Error::Quotes;
            return false;
        }
    }
}

bool ModValLexer::SkipLineComment()
{
    while (EndsWithBackslash(line))
    {
        if (!ReadLine())
        {
            error = Error::LineComment;
            return false;
        }
    }
    // A position at the end of the line makes NextSite read the next one.
    position = line.size();
    return true;
}

bool ModValLexer::SkipBlockComment()
{
    char previous = '*'; // the opening's star
    for (;;)
    {
        for (; position < line.size(); ++position)
        {
            if (line[position] == '/' && previous == '*')
            {
                ++position;
                return true;
            }
            previous = line[position];
        }
        if (!ReadLine())
        {
            error = Error::BlockComment;
            return false;
        }
        // Resetting previous keeps a star at the end of one line from joining a slash at the start
        // of the next.
        previous = '\n';
    }
}

} // namespace Vorn
