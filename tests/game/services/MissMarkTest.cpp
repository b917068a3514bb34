/*
 * Draws miss marks onto a recording image and checks the recorded fills and the text handed to the
 * font. Fills makes a new 1024 by 768 screen for each call, so its result holds one draw, while
 * the font gathers text across draws until a test clears it. The mark's time moves on through
 * Update, which Steps repeats, so a test counts steps.
 */
#include "game/services/MissMark.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn
{
namespace
{

// Every character 10 pixels wide, 16 high; remembers where it wrote.
class TenPixelMarkFont : public Font
{
public:
    TenPixelMarkFont()
    {
        // Text is placed by its baseline: with y at 112 the letters reach up to 112 - 12 = 100.
        // That is why a test subtracts Ascent() to find their top.
        ascent = 12;
        height = 16;
    }
    int32_t MeasureText(const std::wstring& text) override
    {
        return 10 * static_cast<int32_t>(text.size());
    }
    void DrawText(Graphics&, int32_t x, int32_t y, const std::wstring& text, const Color&,
                  const Rect&) override
    {
        written.push_back({x, y, text});
    }
    std::unique_ptr<Font> Clone() const override
    {
        return std::make_unique<TenPixelMarkFont>(*this);
    }

    struct Text
    {
        int x, y;
        std::wstring text;
    };
    std::vector<Text> written;
};

// The fills of one draw of the mark.
std::vector<RecordingImage::Call> Fills(const MissMark& mark, Font* font,
                                        const MissMark::ReasonPlace& place = {})
{
    RecordingImage screen(1024, 768);
    Graphics graphics(&screen);
    mark.Draw(graphics, font, place);
    // Other recorded calls are left out, so front() and back() in the tests mean the first and
    // last fill.
    std::vector<RecordingImage::Call> fills;
    std::copy_if(screen.calls.begin(), screen.calls.end(), std::back_inserter(fills),
                 [](const RecordingImage::Call& call) { return call.name == "fill"; });
    return fills;
}

void Steps(MissMark& mark, int count)
{
    for (int i = 0; i < count; ++i)
        mark.Update();
}

TEST(MissMark, ARedCrossAtThePointFadesOutAllTheWayWithinAMoment)
{
    MissMark mark;
    EXPECT_FALSE(mark.Showing());
    EXPECT_TRUE(Fills(mark, nullptr).empty());
    mark.Show(100, 200);
    const auto fills = Fills(mark, nullptr);
    const auto covers = [](const RecordingImage::Call& fill, int x, int y)
    { return fill.dest.Contains(x, y) && fill.color.red == 240 && fill.color.alpha == 255; };
    constexpr int arm = MissMark::kArm;
    // The lambda copies x and y by name because C++17 does not let it capture structured bindings
    // directly.
    for (const auto& [x, y] :
         {std::pair{100, 200}, std::pair{100 - arm, 200 - arm}, std::pair{100 + arm, 200 - arm},
          std::pair{100 - arm, 200 + arm}, std::pair{100 + arm, 200 + arm}})
        EXPECT_TRUE(std::any_of(fills.begin(), fills.end(),
                                [&, x = x, y = y](const auto& fill) { return covers(fill, x, y); }))
            << x << "," << y << ": the middle and the four ends";
    // This point is level with the upper ends and midway between them. A filled square would cover
    // it, two crossing arms do not.
    EXPECT_FALSE(std::any_of(fills.begin(), fills.end(),
                             [&](const auto& fill) { return fill.dest.Contains(100, 200 - arm); }))
        << "the arms' gap above the middle";

    // Fading every step, so that it never stands still over what lies under it.
    int alpha = 255;
    // The loop makes 79 updates, and front() needs at least one fill after each of them. The two
    // updates that follow bring the count to 81, by which the cross must be gone.
    for (int step = 1; step < 80; ++step)
    {
        mark.Update();
        const int now = Fills(mark, nullptr).front().color.alpha;
        ASSERT_LT(now, alpha) << step;
        alpha = now;
    }
    Steps(mark, 2);
    EXPECT_FALSE(mark.Showing());
    EXPECT_TRUE(Fills(mark, nullptr).empty());
}

TEST(MissMark, AReasonStaysLongerBesideThePointAndKeepsInsideTheScreen)
{
    TenPixelMarkFont font;
    MissMark mark;
    mark.Show(100, 100, L"why");
    // Drawn for the text the font records; the fills are not needed.
    Fills(mark, &font);
    ASSERT_EQ(font.written.size(), 1u);
    EXPECT_EQ(font.written[0].text, L"why");
    EXPECT_GT(font.written[0].x, 100) << "right of the pointer";
    EXPECT_GT(font.written[0].y - font.Ascent(), 100) << "below it";

    // At the bottom-right corner the box moves in and above the point.
    font.written.clear();
    // The 23 characters are 230 pixels wide, so a box starting at x 1020 would run far past the
    // right edge at 1024. Show also starts the time anew for the step counts below.
    mark.Show(1020, 760, L"a reason of some length");
    const auto fills = Fills(mark, &font);
    const RecordingImage::Call& box = fills.back();
    // Integer division makes this 765 / 4 = 191.
    EXPECT_EQ(box.color.alpha, 255 * 3 / 4) << "the box behind the words is drawn last";
    EXPECT_LE(box.dest.x + box.dest.width, 1024);
    // The bound is the point's own y, 760, not the screen's 768: the box has to end above the
    // point, not just inside the screen.
    EXPECT_LE(box.dest.y + box.dest.height, 760);
    EXPECT_GE(font.written[0].x, box.dest.x);

    Steps(mark, 100);
    EXPECT_FALSE(mark.CrossShowing());
    EXPECT_TRUE(mark.Showing()) << "the words are still there to read";
    // 100 + 398 = 498 steps still show the words and 501 do not, so they end at about 500 steps.
    Steps(mark, 398);
    EXPECT_TRUE(mark.Showing()) << "the words stay five seconds, as every message does";
    Steps(mark, 3);
    EXPECT_FALSE(mark.Showing());

    mark.Show(5, 5);
    EXPECT_TRUE(mark.Reason().empty()) << "a new mark replaces the old one whole";
    EXPECT_EQ(mark.X(), 5);
}

TEST(MissMark, TheReasonGoesWhereTheBoardPlacesIt)
{
    TenPixelMarkFont font;
    MissMark mark;
    mark.Show(100, 100, L"why");
    Rect offered;
    const auto fills = Fills(mark, &font,
                             [&](const Rect& box)
                             {
                                 // The callback gets the box the mark would use and moves it
                                 // without changing its size. The words must follow the returned
                                 // box, not the offered one.
                                 offered = box;
                                 return Rect(300, 400, box.width, box.height);
                             });
    EXPECT_GT(offered.x, 100) << "offered beside the point";
    const RecordingImage::Call& box = fills.back();
    EXPECT_EQ(box.dest.x, 300);
    EXPECT_EQ(box.dest.y, 400);
    ASSERT_EQ(font.written.size(), 1u);
    EXPECT_GE(font.written[0].x, 300) << "the words go with their box";
    EXPECT_GT(font.written[0].y, 400);
}

} // namespace
} // namespace Vorn
