#pragma once

#include <string>

namespace Vorn
{

// Reads lines of wide text one at a time. A line feed ends a line that is not empty and is
// dropped otherwise, so empty lines are skipped; the end of the text gives an empty line.
// Inside a line "\" followed by "n" becomes a line feed and a tab four spaces; a carriage
// return is kept.
class WideLineReader
{
public:
    explicit WideLineReader(std::wstring text);

    std::wstring ReadLine();
    bool AtEnd() const { return position >= text.size(); }
    // The number of the last line read (1 for the first line of the text), counting the line
    // feeds before it, empty lines too.
    size_t LineNumber() const { return lineNumber; }

private:
    std::wstring text;
    size_t position = 0;
    size_t lineNumber = 0;
    size_t feeds = 0; // line feeds passed
};

} // namespace Vorn
