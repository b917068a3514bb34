#pragma once

#include <istream>
#include <string>

namespace Vorn
{

// Finds the tunable sites of a C++ source file: each "(" right after an "M" (or an
// "M" and a digit 1 to 9) that follows a character other than a letter on the same
// line, outside string literals and comments. Lines are read as text (a CR before the
// LF dropped); a line longer than kMaxLineLength is cut there.
class ModValLexer
{
public:
    static constexpr size_t kMaxLineLength = 8191;

    enum class Error
    {
        None,
        Quotes,       // a string literal not closed on its line
        LineComment,  // a line comment continued past the end of the file
        BlockComment, // a block comment not closed before the end of the file
    };

    struct Site
    {
        int line = 0;
        // The rest of the line after the "(".
        std::string valueText;
    };

    explicit ModValLexer(std::istream& source);

    // The next site; false at the end of the file or at an error.
    bool NextSite(Site& site);
    Error GetError() const { return error; }
    // The line the lexer is on (1 for the first).
    int GetLine() const { return lineNumber; }

private:
    // The next line into line; false at the end of the file.
    bool ReadLine();
    // The character before position on the line; 0 at its start.
    char Previous() const { return position > 0 ? line[position - 1] : '\0'; }
    bool IsSiteParenthesis() const;
    bool SkipStringLiteral();
    bool SkipLineComment();
    bool SkipBlockComment();

    std::istream& source;
    std::string line;
    // The next character to examine; past the end of the line once it is done.
    size_t position = 0;
    int lineNumber = 0;
    bool haveLine = false;
    Error error = Error::None;
};

} // namespace Vorn
