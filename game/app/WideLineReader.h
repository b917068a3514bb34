#pragma once

#include <string>

namespace Vorn
{

// Reads lines of wide text one at a time. A line feed ends a line that is not empty and is
// dropped otherwise, so empty lines are skipped; the end of the text gives an empty line.
// Inside a line "\" followed by "n" becomes a line feed and a tab four spaces; a carriage
// return is kept. The profile file's reader also takes "\\" as one backslash and "\t" as a
// tab, which its writer uses so that any text reads back as it was written.
class WideLineReader
{
public:
    enum class Escapes
    {
        Texts,
        Profile,
    };

    explicit WideLineReader(std::wstring text, Escapes escapes = Escapes::Texts);

    std::wstring ReadLine();
    bool AtEnd() const { return position >= text.size(); }

private:
    std::wstring text;
    size_t position = 0;
    Escapes escapes;
};

} // namespace Vorn
