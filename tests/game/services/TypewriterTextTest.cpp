/*
 * Checks how text is cut into lines, how lines are justified and how letters fade in. Each
 * character is 10 pixels wide, so the expected widths can be counted from the letters. The
 * typewriter keeps its layout between calls, outside the test's objects, so the fixture resets it
 * before and after each test. The font's measure count shows whether a layout was reused or made
 * again.
 */
#include "game/services/TypewriterText.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/services/TextWrap.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using testing::ElementsAre;

// Every character 10 pixels wide; draws are kept with their colours; counts its measures.
class TenPixelTypewriterFont : public Font
{
public:
    struct Glyph
    {
        int x;
        wchar_t c;
        int alpha;
    };
    std::vector<Glyph> drawn;
    int measures = 0;

    int32_t MeasureText(const std::wstring& text) override
    {
        ++measures;
        return 10 * static_cast<int32_t>(text.size());
    }
    void DrawText(Graphics&, int32_t x, int32_t, const std::wstring& text, const Color& color,
                  const Rect&) override
    {
        // All letters of one call get that call's x. Positions 10 pixels apart in a test therefore
        // mean that the letters were drawn one by one.
        for (wchar_t c : text)
            drawn.push_back(Glyph{x, c, color.alpha});
    }
    std::unique_ptr<Font> Clone() const override
    {
        return std::make_unique<TenPixelTypewriterFont>(*this);
    }
};

TEST(TextWrap, WordsWrapAtTheWidthAndLineBreaksEndParagraphs)
{
    TenPixelTypewriterFont font;
    // 8 characters fit in 80 pixels.
    EXPECT_THAT(TextWrap::WrapText(L"one two three four", font, 80),
                ElementsAre(L"one two ", L"three ", L"four "));
    // The line break stays in its line, which is how TextLine can later tell the end of a
    // paragraph.
    EXPECT_THAT(TextWrap::WrapText(L"ab\ncd ef", font, 80), ElementsAre(L"ab\n", L"cd ef "));
    // A word exactly as wide as the width closes its line with the space.
    EXPECT_THAT(TextWrap::WrapText(L"abcdefgh ij", font, 80), ElementsAre(L"abcdefgh ", L"ij "));
    // A word wider than the width ends the text.
    EXPECT_THAT(TextWrap::WrapText(L"ok abcdefghijk more", font, 80), ElementsAre(L"ok "));
    // With no line before it, a word that is too wide leaves no lines at all, the same result as
    // for an empty text.
    EXPECT_TRUE(TextWrap::WrapText(L"abcdefghijk", font, 80).empty());
    EXPECT_TRUE(TextWrap::WrapText(L"", font, 80).empty());
}

TEST(TextWrap, NextWordSkipsSingleSpacesAndKeepsRuns)
{
    // The second argument is where to start reading. Index 1 is the space after "a": a single one
    // is dropped, but a run of three comes back as part of the word.
    EXPECT_EQ(TextWrap::NextWord(L"a bc", 1), L"bc");
    EXPECT_EQ(TextWrap::NextWord(L"a   bc", 1), L"   bc");
    EXPECT_EQ(TextWrap::NextWord(L"a\nb", 0), L"a\n");
    EXPECT_EQ(TextWrap::NextWord(L"a ", 1), L"");
}

TEST(TextLine, SpareWidthIsSpreadOverTheGaps)
{
    TenPixelTypewriterFont font;
    // The words are 20 + 30 + 10 = 60 pixels wide without the trailing space. The spare 40 pixels
    // over two gaps give 20 each.
    const TextLine line(L"a bb c ", font, 100);
    EXPECT_THAT(line.words, ElementsAre(L"a ", L"bb ", L"c"));
    EXPECT_EQ(line.naturalWidth, 60);
    EXPECT_FLOAT_EQ(line.gap, 20);
    EXPECT_FALSE(line.paragraphEnd);
    const TextLine end(L"last\n", font, 100);
    EXPECT_TRUE(end.paragraphEnd);
    EXPECT_EQ(end.text, L"last ");
    // A line of one word has no gap to widen, though 60 of its 100 pixels are spare.
    EXPECT_EQ(end.gap, 0);
}

class TypewriterTextTest : public testing::Test
{
protected:
    RecordingImage screen{1024, 768};
    Graphics graphics{&screen};
    TenPixelTypewriterFont font;

    void SetUp() override
    {
        TypewriterText::ResetTypewriterText();
        graphics.SetDrawColor(Color(10, 20, 30, 255));
    }
    void TearDown() override { TypewriterText::ResetTypewriterText(); }

    std::vector<int> Alphas() const
    {
        std::vector<int> alphas;
        for (const TenPixelTypewriterFont::Glyph& glyph : font.drawn)
            alphas.push_back(glyph.alpha);
        return alphas;
    }
};

TEST_F(TypewriterTextTest, AtZeroPercentTheFirstLetterShowsAndTenFadeOut)
{
    const std::wstring text = L"abcdefghijklmnopqrst uvw";
    EXPECT_EQ(TypewriterText::DrawTypewriterText(&graphics, text, 0, 0, 20, 300, font, 0), 1);
    // Each letter loses a tenth of 255, rounded: 229.5 gives 230, 178.5 gives 179. The eleventh is
    // still drawn, at alpha 0, and the letters after it are not drawn.
    EXPECT_THAT(Alphas(), ElementsAre(255, 230, 204, 179, 153, 128, 102, 77, 51, 26, 0));
}

TEST_F(TypewriterTextTest, AtFullPercentEveryLetterIsOpaqueAndJustified)
{
    // Two lines: "aa bb " is justified to 60 pixels, "cc" ends the paragraph.
    EXPECT_EQ(TypewriterText::DrawTypewriterText(&graphics, L"aa bb cc", 5, 0, 20, 60, font, 100),
              2);
    std::vector<int> xs;
    for (const TenPixelTypewriterFont::Glyph& glyph : font.drawn)
    {
        EXPECT_EQ(glyph.alpha, 255);
        xs.push_back(glyph.x);
    }
    // "aa " and "bb" are 50 wide: the spare 10 pixels widen the one gap.
    EXPECT_THAT(xs, ElementsAre(5, 15, 25, 45, 55, 5, 15));
}

TEST_F(TypewriterTextTest, TheLayoutIsKeptWhileTheSameTextIsDrawn)
{
    const std::wstring text = L"the same words again";
    // The layout is made even without graphics, so measuring can be tested without drawing.
    TypewriterText::DrawTypewriterText(nullptr, text, 0, 0, 20, 100, font, 50);
    const int afterLayout = font.measures;
    // Only the percentage differs from the first call, and it must not cause new measuring.
    TypewriterText::DrawTypewriterText(nullptr, text, 0, 0, 20, 100, font, 60);
    EXPECT_EQ(font.measures, afterLayout);
    TypewriterText::ResetTypewriterText();
    TypewriterText::DrawTypewriterText(nullptr, text, 0, 0, 20, 100, font, 60);
    // The count is never set back, so it can pass the earlier value only if the reset made the
    // same text be measured again.
    EXPECT_GT(font.measures, afterLayout);
}

TEST_F(TypewriterTextTest, AWordWiderThanTheBlockShowsNothing)
{
    // Twelve letters need 120 pixels and the block has 50, so there are no lines to draw and the
    // returned line count is 0.
    EXPECT_EQ(
        TypewriterText::DrawTypewriterText(&graphics, L"abcdefghijkl", 0, 0, 20, 50, font, 100), 0);
    EXPECT_TRUE(font.drawn.empty());
}

} // namespace
} // namespace Vorn
