#pragma once

#include <string>
#include <vector>

namespace Vorn
{

class Font;

// One laid-out line of a justified block: its words and the extra gap after each word but
// the last that fills the line to its width.
struct TextLine
{
    // A line ending with a line break ends a paragraph (the break becomes a space).
    TextLine(const std::wstring& lineText, Font& font, float width);

    std::wstring text;
    int naturalWidth = 0; // the words' widths, each but the last with one trailing space
    std::vector<std::wstring> words;
    float gap = 0;
    float targetWidth = 0;
    bool paragraphEnd = false;
};

} // namespace Vorn
