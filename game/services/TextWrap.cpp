/*
 * Cuts text into lines greedily: WrapText asks FitLine for a line, and FitLine adds words from
 * NextWord until the next one would be too wide. The length of what was built serves as the count
 * of characters consumed, so the spaces must be kept exactly.
 */
#include "game/services/TextWrap.h"

#include "framework/graphics/Font.h"

namespace Vorn::TextWrap
{

std::wstring NextWord(const std::wstring& text, size_t start)
{
    std::wstring word;
    bool started = false;
    for (size_t i = start; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\n')
        {
            word += c;
            break;
        }
        if (started && c == L' ')
            break;
        // From index 2 of "a  b" the space has another before it, so the word is " b"; the single
        // space in "a b" would be skipped.
        if (!started && c == L' ')
        {
            const bool last = i + 1 == text.size();
            const bool nextSpace = i + 1 < text.size() && text[i + 1] == L' ';
            const bool previousSpace = i > 0 && text[i - 1] == L' ';
            if (!last && (nextSpace || previousSpace))
                word += c;
            continue;
        }
        started = true;
        word += c;
    }
    return word;
}

std::wstring FitLine(const std::wstring& text, size_t start, Font& font, int width)
{
    std::wstring candidate;
    for (;;)
    {
        // Kept from before the word is added, with its trailing space, so that the next line
        // starts at the word that did not fit.
        const std::wstring remembered = candidate;
        const std::wstring word = NextWord(text, start + candidate.size());
        if (word.empty())
            return candidate; // nothing more can come (a lone trailing space)
        candidate += word;
        if (candidate.back() == L'\n')
            return candidate;
        // Measured before the trailing space is added, so that space does not count towards the
        // width.
        const int measured = font.MeasureText(candidate);
        if (measured > width)
            return remembered;
        candidate += L' ';
        if (measured == width || start + candidate.size() >= text.size())
            return candidate;
    }
}

std::vector<std::wstring> WrapText(const std::wstring& text, Font& font, int width)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;)
    {
        std::wstring line = FitLine(text, start, font, width);
        if (line.empty())
            return lines;
        // The added space can carry start past the end: "ab" gives "ab " and start 3, where
        // NextWord finds nothing and the loop ends.
        start += line.size();
        lines.push_back(std::move(line));
    }
}

} // namespace Vorn::TextWrap
