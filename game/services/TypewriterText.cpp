/*
 * Lays a text out once, then draws it on each call up to a character limit taken from the
 * percentage. The limit is passed from line to line, less the characters of the lines before, so
 * one fade can run across a line end.
 */
#include "game/services/TypewriterText.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/services/TextWrap.h"

#include <vector>

namespace Vorn::TypewriterText
{

namespace
{

struct Cache
{
    // Tells an empty text already laid out from no layout at all.
    bool valid = false;
    std::wstring text;
    std::vector<TextLine> lines;
    int total = 0;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

constexpr int kFadeLength = 10;

} // namespace

int DrawTypewriterText(Graphics* graphics, const std::wstring& text, int x, int y, int lineStep,
                       int width, Font& font, float percent)
{
    Cache& cache = TheCache();
    // Only the text is compared. The same text with another font or width keeps its old layout
    // until ResetTypewriterText is called.
    if (!cache.valid || cache.text != text)
    {
        cache.valid = true;
        cache.text = text;
        cache.lines.clear();
        cache.total = 0;
        for (const std::wstring& line : TextWrap::WrapText(text, font, width))
            cache.lines.emplace_back(line, font, static_cast<float>(width));
        // The last line counts as a paragraph end, so it is drawn without the stretching gap.
        if (!cache.lines.empty())
            cache.lines.back().paragraphEnd = true;
        for (const TextLine& line : cache.lines)
            cache.total += static_cast<int>(line.text.size());
    }
    // Without a context the call still lays the text out, so it can be used just to learn the line
    // count.
    if (!graphics)
        return static_cast<int>(cache.lines.size());
    const int limit = static_cast<int>(static_cast<float>(cache.total) * percent / 100);
    graphics->SetTextFont(&font);
    int before = 0;
    for (const TextLine& line : cache.lines)
    {
        // The limit turns negative for lines beyond the revealed part; below -10 the line draws
        // nothing.
        DrawTextLine(*graphics, line, x, y, font, limit - before);
        before += static_cast<int>(line.text.size());
        y += lineStep;
    }
    return static_cast<int>(cache.lines.size());
}

void ResetTypewriterText()
{
    Cache& cache = TheCache();
    cache.valid = false;
    cache.text.clear();
    cache.lines.clear();
    cache.total = 0;
}

int DrawTextLine(Graphics& graphics, const TextLine& line, int x, int y, Font& font, int limit)
{
    Color color = graphics.DrawColor();
    const float gap = line.paragraphEnd ? 0 : line.gap;
    float wordPosition = 0;
    int drawn = 0;
    for (const std::wstring& word : line.words)
    {
        int characterPosition = 0;
        for (const wchar_t c : word)
        {
            // drawn counts from 0. With limit 5, characters 0 to 5 keep the colour, character 6
            // gets alpha 230, character 15 alpha 0, and character 16 ends the line.
            if (drawn > limit + kFadeLength)
                return static_cast<int>(line.text.size());
            if (drawn > limit)
            {
                color.alpha = 255 + ((limit - drawn) * 255) / kFadeLength;
                graphics.SetDrawColor(color);
            }
            const std::wstring one(1, c);
            graphics.DrawText(one,
                              static_cast<int>(static_cast<float>(x) + wordPosition +
                                               static_cast<float>(characterPosition)),
                              y);
            characterPosition += font.MeasureText(one);
            ++drawn;
        }
        // The next word starts from the width of the whole word, not from the sum of its single
        // characters.
        wordPosition += static_cast<float>(font.MeasureText(word)) + gap;
    }
    return static_cast<int>(line.text.size());
}

} // namespace Vorn::TypewriterText
