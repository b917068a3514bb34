#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include "RecordingImage.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

// Every character advances 10 pixels; records what it is asked to draw.
class FixedFont : public Font
{
public:
    struct Run
    {
        int32_t x;
        int32_t y;
        std::wstring text;
        uint32_t color;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;

    FixedFont()
    {
        ascent = 8;
        ascentPadding = 2;
        height = 12;
        lineSpacingOffset = 3;
    }
    int32_t MeasureText(const std::wstring& text) override { return 10 * int32_t(text.size()); }
    void DrawText(Graphics&, int32_t x, int32_t y, const std::wstring& text, const Color& color,
                  const Rect&) override
    {
        runs.push_back(Run{x, y, text, color.ToInt()});
    }
    std::unique_ptr<Font> Clone() const override { return std::make_unique<FixedFont>(*this); }
};

void PrintTo(const FixedFont::Run& run, std::ostream* os)
{
    *os << run.x << "," << run.y << " " << testing::PrintToString(run.text) << " " << std::hex
        << run.color;
}

class TextLayoutTest : public testing::Test
{
protected:
    RecordingImage screen{200, 200};
    FixedFont font;
    Graphics g{&screen};

    void SetUp() override
    {
        g.SetTextFont(&font);
        g.SetDrawColor(Color(0x11, 0x22, 0x33, 0x80));
    }

    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const auto& run : font.runs)
        {
            if (!run.text.empty())
            {
                texts.push_back(run.text);
            }
        }
        return texts;
    }
};

constexpr uint32_t kStart = 0x80112233u;

TEST_F(TextLayoutTest, ColourCodes)
{
    EXPECT_EQ(g.WriteTextLine(L"a^FF0000^b^oldclr^c", 5, 20, 0, Graphics::kLeft, true), 30);
    EXPECT_EQ(font.runs,
              (std::vector<FixedFont::Run>{
                  {5, 20, L"a", kStart}, {15, 20, L"b", 0x80FF0000u}, {25, 20, L"c", kStart}}));
    EXPECT_EQ(g.DrawColor().ToInt(), kStart);

    struct Case
    {
        std::wstring text;
        std::vector<std::wstring> drawn;
        int32_t width;
        uint32_t colorAfter;
    };
    for (const Case& c : std::vector<Case>{
             {L"x^^y", {L"x^y"}, 30, kStart},
             {L"abc^12", {L"abc"}, 30, kStart},
             {L"^FF0000Zq", {L"q"}, 10, 0x80FF0000u},
             {L"^00ff0g!", {}, 0, 0x8000FF00u},
             {L"^oops!!!z", {L"z"}, 10, 0x80000000u},
             {L"^^", {L"^"}, 10, kStart},
         })
    {
        font.runs.clear();
        g.SetDrawColor(Color(0x11, 0x22, 0x33, 0x80));
        EXPECT_EQ(g.WriteTextLine(c.text, 0, 0, 0, Graphics::kLeft, true), c.width);
        EXPECT_EQ(Texts(), c.drawn) << testing::PrintToString(c.text);
        EXPECT_EQ(g.DrawColor().ToInt(), c.colorAfter) << testing::PrintToString(c.text);
    }
}

TEST_F(TextLayoutTest, MeasuringDrawsNothingAndKeepsTheColour)
{
    EXPECT_EQ(g.WriteTextLine(L"ab^FF0000!cd", 0, 0, 0, Graphics::kLeft, false), 40);
    EXPECT_TRUE(font.runs.empty());
    EXPECT_EQ(g.DrawColor().ToInt(), kStart);
    g.SetColorCodes(false);
    EXPECT_EQ(g.WriteTextLine(L"ab^^", 0, 0, 0, Graphics::kLeft, false), 40);
}

TEST_F(TextLayoutTest, JustificationAndSegments)
{
    struct Case
    {
        int32_t justification;
        int32_t x;
    };
    for (const Case& c : std::vector<Case>{
             {Graphics::kLeft, 10}, {Graphics::kCenter, 45}, {Graphics::kRight, 81}, {7, 10}})
    {
        font.runs.clear();
        g.WriteTextLine(L"a^FF0000!bc", 10, 0, 101, c.justification, true);
        ASSERT_FALSE(font.runs.empty());
        EXPECT_EQ(font.runs.front().x, c.x) << c.justification;
    }
    font.runs.clear();
    EXPECT_EQ(g.WriteTextSegment(5, 4, 1, L"abcdef", 0, 0, 0, Graphics::kLeft, -1), 30);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"bcd"}));
    EXPECT_EQ(g.WriteTextSegment(3, 4, 4, L"abcdef", 0, 0, 0, Graphics::kLeft, -1), -1);
    EXPECT_EQ(g.WriteTextLine(L"abcdef", 0, 0, 0, Graphics::kLeft, false, 2, 2), 20);
    EXPECT_EQ(g.WriteTextLine(L"abcdef", 0, 0, 0, Graphics::kLeft, false, 4, 9), 20);
}

TEST_F(TextLayoutTest, WordWrap)
{
    struct Case
    {
        std::wstring text;
        int32_t width;
        std::vector<std::wstring> lines;
    };
    for (const Case& c : std::vector<Case>{
             {L"aaa bbb", 50, {L"aaa", L"bbb"}},
             {L"aaa bbb", 70, {L"aaa bbb"}},
             {L"abcdefgh", 35, {L"abc", L"def", L"gh"}},
             {L"abc", 5, {L"a", L"b", L"c"}},
             {L"aaa    bbb", 50, {L"aaa  ", L"bbb"}},
             {L"aaa\n  bb", 100, {L"aaa", L"  bb"}},
             {L"a^FF0000!bc de", 30, {L"a", L"bc", L"de"}},
             {L"x^^y", 100, {L"x^y"}},
         })
    {
        font.runs.clear();
        g.DrawWrappedText(c.text, Rect(0, 0, c.width, 0));
        EXPECT_EQ(Texts(), c.lines) << testing::PrintToString(c.text);
    }
}

TEST_F(TextLayoutTest, WrappedLinesAndColoursCarryOver)
{
    g.DrawWrappedText(L"ab ^FF0000!cd ^oldclr^ef", Rect(4, 100, 25, 0), 20);
    EXPECT_EQ(font.runs, (std::vector<FixedFont::Run>{{4, 106, L"ab", kStart},
                                                      {4, 126, L"", kStart},
                                                      {4, 126, L"cd", 0x80FF0000u},
                                                      {4, 146, L"", 0x80FF0000u},
                                                      {4, 146, L"ef", 0x80112233u}}));
    EXPECT_EQ(g.DrawColor().ToInt(), kStart);
}

TEST_F(TextLayoutTest, BlockHeights)
{
    // ascent 8, padding 2, descent 4, line advance 15
    struct Case
    {
        std::wstring text;
        int32_t width;
        int32_t lineSpacing;
        int32_t height;
    };
    for (const Case& c : std::vector<Case>{
             {L"", 100, -1, 6 + 4 - 15},
             {L"abc", 100, -1, 10},
             {L"abc\n", 100, -1, 25},
             {L"aaa bbb ccc", 35, -1, 40},
             {L"aaa bbb ccc", 35, 7, 24},
         })
    {
        font.runs.clear();
        EXPECT_EQ(g.DrawWrappedText(c.text, Rect(0, 0, c.width, 0), c.lineSpacing), c.height)
            << testing::PrintToString(c.text);
        EXPECT_EQ(Graphics::MeasureWrappedHeight(g, c.width, c.text, c.lineSpacing), c.height);
    }
    EXPECT_EQ(g.DrawWrappedTextAt(L"abc", 0, 50, 100), 10);
    EXPECT_EQ(font.runs.back().y, 50);
}

TEST_F(TextLayoutTest, LinesEndedAtWordBreaksAreCulledOutsideTheClip)
{
    g.SetClip(0, 40, 200, 20);
    g.DrawWrappedText(L"l1 l2 l3 l4 l5 l6 l7 toolongword", Rect(0, 0, 25, 0), 15);
    // Baselines 6, 21, 36, 51, 66, 81, 96; the band is [40, 75).
    EXPECT_EQ(Texts(),
              (std::vector<std::wstring>{L"l4", L"l5", L"to", L"ol", L"on", L"gw", L"or", L"d"}));
}

} // namespace
} // namespace Vorn
