/*
 * Splits a line into words that carry their own spaces, measures them and works out the gap that
 * stretches them to the target width.
 */
#include "game/services/TextLine.h"

#include "framework/graphics/Font.h"

namespace Vorn
{

TextLine::TextLine(const std::wstring& lineText, Font& font, float width)
    : text(lineText), targetWidth(width)
{
    // The break is replaced, not removed, so the text keeps its length for callers that count
    // characters.
    if (!text.empty() && text.back() == L'\n')
    {
        text.back() = L' ';
        paragraphEnd = true;
    }
    // A space right after a non-space ends a word; other spaces lead the next word.
    std::wstring current;
    // "a  b" gives "a" and " b": the first space closes the word, the second leads the next.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != L' ')
            current += text[i];
        else if (i > 0 && text[i - 1] != L' ')
            words.push_back(std::move(current)), current.clear();
        else
            current += L' ';
    }
    if (!current.empty())
        words.push_back(current);
    for (size_t i = 0; i + 1 < words.size(); ++i)
        words[i] += L' ';
    for (const std::wstring& word : words)
        naturalWidth += font.MeasureText(word);
    // A single word keeps gap 0, which also avoids dividing by zero. Three words measuring 80 in a
    // width of 100 get a gap of 10.
    if (words.size() > 1)
        gap =
            (targetWidth - static_cast<float>(naturalWidth)) / static_cast<float>(words.size() - 1);
}

} // namespace Vorn
