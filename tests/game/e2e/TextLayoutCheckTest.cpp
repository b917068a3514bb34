/*
 * Draws made-up frames on a small software screen and compares the problems the layout check
 * reports with exact lines of text. A block font with fixed sizes makes each box and ink count
 * computable by hand. The helpers play the part of the game: they advance the update count, open a
 * frame and a layer, draw, and close them again. Since frames come 4 updates apart and rest takes
 * 20, the number of frames in a sequence decides whether a text is judged at all.
 */
#include "TextLayoutCheck.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

// Each character a block 6 wide: the top 8 rows of its 10-row line, baseline at row 8.
class BlockFont : public Vorn::Font
{
public:
    // The check takes its boxes from these two values: drawn at y 20, a text has its box from 12
    // to 22.
    BlockFont()
    {
        ascent = 8;
        height = 10;
    }
    int32_t MeasureText(const std::wstring& text) override
    {
        return 6 * static_cast<int32_t>(text.size());
    }
    void DrawText(Vorn::Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                  const Vorn::Color& color, const Vorn::Rect& clip) override
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            // A character inks 4 of its 6 columns over 8 rows, 32 pixels in all, so "hint" has 128
            // and "Charging" 256.
            const Vorn::Rect block(graphics.TranslatedX(x) + 6 * int32_t(i) + 1,
                                   graphics.TranslatedY(y) - ascent, 4, ascent);
            graphics.destination->FillRectangle(block.Intersection(clip), color,
                                                Vorn::BlendMode::Normal);
        }
    }
    std::unique_ptr<Vorn::Font> Clone() const override { return std::make_unique<BlockFont>(); }
};

using Frame = std::function<void(Vorn::Graphics&)>;

// A check watching a 200 x 100 software screen; counts: the check's predicate.
struct Watched
{
    // The check calls back into this object for the update count, so it must not be copied or
    // moved while in use.
    explicit Watched(bool counts)
        : check([] { return std::string("board"); }, [counts] { return counts; },
                [this] { return updates; })
    {
        screen.Allocate(200, 100);
        screen.ArgbPixels();
    }

    // Shows the frames in turn, a frame every 4 updates as the game is driven; behind: they are
    // drawn by a widget under the modal dialog on top.
    void Show(const std::vector<Frame>& frames, bool behind)
    {
        for (const Frame& frame : frames)
        {
            // The count has to move before each frame, because the check drops a frame whose
            // update it has already seen.
            updates += 4;
            check.FrameBegins(screen);
            check.LayerBegins(behind);
            Vorn::Graphics graphics(&screen);
            // A white ground wipes the frame before, so the black text changes pixels and leaves
            // ink every time.
            graphics.SetDrawColor(Vorn::Color(255, 255, 255, 255));
            graphics.FillRectangle(0, 0, 200, 100);
            graphics.SetTextFont(&font);
            graphics.SetDrawColor(Vorn::Color(0, 0, 0, 255));
            frame(graphics);
            check.LayerEnds();
            check.FrameEnds(screen);
        }
    }

    BlockFont font;
    Vorn::MemoryImage screen;
    int updates = 0;
    // Declared last and so destroyed first: the check is uninstalled while the screen and the
    // count it uses still exist.
    VornTest::TextLayoutCheck check;
};

// The problems the check finds in the frames.
std::vector<std::string> Problems(const std::vector<Frame>& frames, bool behind = false,
                                  bool counts = true)
{
    Watched watched(counts);
    watched.Show(frames, behind);
    return watched.check.Problems();
}

// The same frame for a second, as a screen at rest shows it.
std::vector<std::string> Problems(const Frame& frame, bool behind = false, bool counts = true)
{
    // 25 frames cover 100 updates. The text is judged from the sixth frame on, so a problem is met
    // on twenty frames and must still be listed once.
    return Problems(std::vector<Frame>(25, frame), behind, counts);
}

// Leaves the draw colour red; a frame that draws text afterwards has to set its own colour again.
void Cover(Vorn::Graphics& graphics, const Vorn::Rect& rect)
{
    graphics.SetDrawColor(Vorn::Color(200, 0, 0, 255));
    graphics.FillRectangle(rect);
}

TEST(TextLayoutCheck, ReportsTextsHiddenClippedOrOverprinted)
{
    struct Case
    {
        const char* what;
        Frame frame;
        const char* problem;
    };
    const Case cases[] = {
        {"covered",
         [](Vorn::Graphics& g) {
             // The cover reaches x 23 and hides 9 of the 16 inked columns, 72 of 128 pixels, far
             // above a fifth.
             g.DrawText(L"hint", 10, 20), Cover(g, {10, 10, 14, 10});
         },
         "board: \"hint\" (10, 12, 24 x 10) is covered by a later drawing"},
        {"overlapping",
         [](Vorn::Graphics& g) { g.DrawText(L"Charging", 10, 20), g.DrawText(L"Hint", 30, 25); },
         "board: \"Charging\" (10, 12, 48 x 10) and \"Hint\" (30, 17, 24 x 10) overlap"},
        {"cut by its clip",
         [](Vorn::Graphics& g) { g.SetClip(0, 0, 30, 100), g.DrawText(L"Suitcase", 10, 20); },
         "board: \"Suitcase\" (10, 12, 48 x 10) is cut by its clip (0, 0, 30 x 100)"},
        {"off the screen", [](Vorn::Graphics& g) { g.DrawText(L"title", 180, 20); },
         "board: \"title\" (180, 12, 30 x 10) runs off the screen"},
        {"typed piece by piece, then covered",
         [](Vorn::Graphics& g) {
             // The cover lies on "on" alone and hides 56 pixels. The report names "once" because
             // the second piece starts at x 22, exactly where the first ends.
             g.DrawText(L"on", 10, 60), g.DrawText(L"ce", 22, 60), Cover(g, {10, 50, 10, 10});
         },
         "board: \"once\" (10, 52, 24 x 10) is covered by a later drawing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Problems(c.frame), std::vector<std::string>{c.problem}) << c.what;
    // A board's help panel under a close-up: covered on purpose, but it must fit the screen.
    EXPECT_EQ(Problems([](Vorn::Graphics& g) { g.DrawText(L"title", 180, 20); }, true),
              std::vector<std::string>{"board: \"title\" (180, 12, 30 x 10) runs off the screen"})
        << "under a modal dialog";
}

TEST(TextLayoutCheck, LeavesTextsThatAreFineOrMeantToBeCovered)
{
    // In the first case the lines touch at y 22 without overlapping. In the last, the text would
    // end at x 201, past the screen, but it is fully transparent and so not recorded.
    const std::pair<const char*, Frame> fine[] = {
        {"two lines apart",
         [](Vorn::Graphics& g) { g.DrawText(L"one", 10, 20), g.DrawText(L"two", 10, 30); }},
        {"a touch of a later drawing (a spark)",
         [](Vorn::Graphics& g) {
             // The spark hits 4 of 256 ink pixels, well under a fifth, although it stays for all
             // the frames.
             g.DrawText(L"Charging", 10, 20), Cover(g, {11, 12, 2, 2});
         }},
        {"drawn again at its place over a selection bar",
         [](Vorn::Graphics& g)
         {
             g.DrawText(L"Player", 10, 20);
             Cover(g, {10, 12, 36, 10});
             g.SetDrawColor(Vorn::Color(255, 255, 255, 255));
             // The second drawing has the same string and box, so it renews the ink of the first,
             // which the bar had changed.
             g.DrawText(L"Player", 10, 20);
         }},
        {"wholly off the screen (slid away)",
         [](Vorn::Graphics& g) { g.DrawText(L"Charging", 10, 150); }},
        {"invisible", [](Vorn::Graphics& g)
         { g.SetDrawColor(Vorn::Color(0, 0, 0, 0)), g.DrawText(L"a", 195, 20); }},
    };
    for (const auto& [what, frame] : fine)
        EXPECT_EQ(Problems(frame), std::vector<std::string>{}) << what;
    // The whole text is hidden, so only the layer or the refused frame can account for the empty
    // lists below.
    const Frame covered = [](Vorn::Graphics& g) {
        g.DrawText(L"hint", 10, 20), Cover(g, {10, 10, 24, 10});
    };
    EXPECT_EQ(Problems(covered, true), std::vector<std::string>{}) << "under a modal dialog";
    EXPECT_EQ(Problems(covered, false, false), std::vector<std::string>{}) << "a frame not counted";
}

TEST(TextLayoutCheck, LooksAtATextOnlyOnceItAndWhatCoversItStandStill)
{
    // A panel sliding down off the screen: its text moves every frame, then rests on it.
    std::vector<Frame> sliding;
    // At 104 the box is already past the bottom, but it is moving in that direction, so it is left
    // alone until it rests.
    for (int y : {60, 80, 104, 100})
        sliding.push_back([y](Vorn::Graphics& g) { g.DrawText(L"Charging", 10, y); });
    // Makes 21 frames at y 100, enough for rest. The box runs from 92 to 102 on a screen 100 high,
    // and the report names this place rather than an earlier one.
    sliding.insert(sliding.end(), 20, sliding.back());
    EXPECT_EQ(Problems(sliding), std::vector<std::string>{
                                     "board: \"Charging\" (10, 92, 48 x 10) runs off the screen"});
    // A panel sliding down with a text wider than the screen, replaced before it rests; one
    // sliding in from the left and one moving across a corner, each inside the screen once in.
    std::vector<Frame> tooWide, fromTheLeft, diagonal;
    // Four frames end at update 16, before anything can rest, so a report here can come only from
    // the check on moving texts.
    for (int step = 0; step < 4; ++step)
    {
        // The text is 132 wide and starts at -20, so it sticks out on the left while only its y
        // changes. The first frame has nothing to compare with; the second, with its box at y -4,
        // gives the report.
        tooWide.push_back([step](Vorn::Graphics& g)
                          { g.DrawText(L"A message far too long", -20, 4 * step); });
        fromTheLeft.push_back([step](Vorn::Graphics& g)
                              { g.DrawText(L"Charging", 10 * step - 30, 20); });
        // Both x and y change between frames, so neither axis stays fixed and sticking out at the
        // left proves nothing.
        diagonal.push_back([step](Vorn::Graphics& g)
                           { g.DrawText(L"Charging", 10 * step - 30, 4 * step); });
    }
    EXPECT_EQ(Problems(tooWide),
              std::vector<std::string>{
                  "board: \"A message far too long\" (-20, -4, 132 x 10) runs off the screen"});
    EXPECT_EQ(Problems(fromTheLeft), std::vector<std::string>{});
    EXPECT_EQ(Problems(diagonal), std::vector<std::string>{});
    // Credits scrolling up a pixel every second frame.
    std::vector<Frame> scrolling;
    // A line stays 8 updates at each place, short of the 20 for rest. While it crosses the bottom
    // edge it moves across that same edge, which is not reported.
    for (int y = 110; y > 60; --y)
        for (int twice = 0; twice < 2; ++twice)
            scrolling.push_back([y](Vorn::Graphics& g) { g.DrawText(L"Programming", 10, y); });
    EXPECT_EQ(Problems(scrolling), std::vector<std::string>{});
    // The tooltip of the thing the mouse left fades out where the mouse now is, over the new one.
    std::vector<Frame> crossfading;
    // "Door" keeps its place, but its alpha goes from 255 down to 15 in nine frames, so it is
    // never drawn alike twice in a row. "Window" does come to rest, and finds no resting text to
    // overlap.
    for (int alpha = 255; alpha > 0; alpha -= 30)
        crossfading.push_back(
            [alpha](Vorn::Graphics& g)
            {
                g.SetDrawColor(Vorn::Color(0, 0, 0, alpha)), g.DrawText(L"Door", 10, 20);
                g.SetDrawColor(Vorn::Color(0, 0, 0, 255)), g.DrawText(L"Window", 20, 20);
            });
    crossfading.insert(crossfading.end(), 10,
                       [](Vorn::Graphics& g) { g.DrawText(L"Window", 20, 20); });
    EXPECT_EQ(Problems(crossfading), std::vector<std::string>{});
    // A thing flying over a text, one landing on it and fading away at once,
    // and one that stays where it landed.
    std::vector<Frame> flying, fading, staying;
    // "Cup" rests from the sixth frame, when x is 10 and 64 of its 96 ink pixels are hidden. The
    // cover moves on each frame, so the ink shown does not stay the same for 20 updates.
    for (int x = 0; x <= 20; x += 2)
        flying.push_back(
            [x](Vorn::Graphics& g) {
                g.DrawText(L"Cup", 10, 20), Cover(g, {x, 10, 12, 12});
            });
    const Frame landed = [](Vorn::Graphics& g) {
        g.DrawText(L"Key", 10, 60), Cover(g, {10, 50, 12, 12});
    };
    const Frame gone = [](Vorn::Graphics& g) { g.DrawText(L"Key", 10, 60); };
    // The cover is gone after three frames, at update 12, before the text has rested.
    fading.assign(3, landed);
    fading.insert(fading.end(), 10, gone);
    // Twenty frames keep both text and cover still for more than 20 updates, so 64 hidden pixels
    // of 96 are reported.
    staying.assign(20, landed);
    EXPECT_EQ(Problems(flying), std::vector<std::string>{});
    EXPECT_EQ(Problems(fading), std::vector<std::string>{});
    EXPECT_EQ(
        Problems(staying),
        std::vector<std::string>{"board: \"Key\" (10, 52, 18 x 10) is covered by a later drawing"});
}

TEST(TextLayoutCheck, FindsThatItCheckedNoTextWhenNoneRestedWithItsInkOnTheScreen)
{
    const Frame play = [](Vorn::Graphics& g) { g.DrawText(L"Play", 10, 20); };
    std::vector<Frame> scrolling;
    // One frame at each place: the text moves every time and its rest never starts to add up.
    for (int y = 110; y > 60; --y)
        scrolling.push_back([y](Vorn::Graphics& g) { g.DrawText(L"Programming", 10, y); });
    const std::string nothing = VornTest::TextLayoutCheck::kNothingChecked;
    struct Case
    {
        const char* what;
        std::vector<Frame> frames;
        bool counts;
        std::vector<std::string> findings;
    };
    // A covered text counts as checked, since its ink was read, and so gives its problem without
    // the extra line. White text on the white ground changes no pixel: its box is judged, but it
    // does not count.
    const Case cases[] = {
        {"a text at rest", std::vector<Frame>(25, play), true, {}},
        {"a covered text at rest",
         std::vector<Frame>(25,
                            [](Vorn::Graphics& g) {
                                g.DrawText(L"hint", 10, 20), Cover(g, {10, 10, 24, 10});
                            }),
         true,
         {"board: \"hint\" (10, 12, 24 x 10) is covered by a later drawing"}},
        {"no text", std::vector<Frame>(25, [](Vorn::Graphics&) {}), true, {nothing}},
        {"frames not counted (a fade)", std::vector<Frame>(25, play), false, {nothing}},
        {"a text never at rest", scrolling, true, {nothing}},
        {"a text whose drawing changed no pixel",
         std::vector<Frame>(
             25, [](Vorn::Graphics& g)
             { g.SetDrawColor(Vorn::Color(255, 255, 255, 255)), g.DrawText(L"Play", 10, 20); }),
         true,
         {nothing}},
    };
    for (const Case& c : cases)
    {
        // A new check for each case, so texts counted in one cannot hide that another checked
        // none.
        Watched watched(c.counts);
        watched.Show(c.frames, false);
        EXPECT_EQ(watched.check.Findings(), c.findings) << c.what;
    }
}

// Checks that closing an inner layer brings back the outer one's state. If the inner flag stayed
// in force, "Found" would be taken for a text under the dialog and its cover would go unreported.
TEST(TextLayoutCheck, ALayerDrawnInsideAnotherEndsWithIt)
{
    // A dialog on top draws the board's overlay (under the dialog) before its own text, which
    // a picture of the dialog then covers: the text is the dialog's, and checked.
    BlockFont font;
    Vorn::MemoryImage screen;
    screen.Allocate(200, 100);
    screen.ArgbPixels();
    int updates = 0;
    VornTest::TextLayoutCheck check([] { return std::string("dialog"); }, [] { return true; },
                                    [&updates] { return updates; });
    // The count rises after each frame here, so the first one is at update 0, which still differs
    // from the check's starting value of -1.
    for (int frame = 0; frame < 25; ++frame, updates += 4)
    {
        check.FrameBegins(screen);
        Vorn::Graphics graphics(&screen);
        graphics.SetTextFont(&font);
        check.LayerBegins(false);
        check.LayerBegins(true);
        graphics.DrawText(L"tooltip", 100, 80);
        check.LayerEnds();
        graphics.DrawText(L"Found", 10, 20);
        // The screen is not wiped between frames in this test. The cover repaints the whole box of
        // "Found", so the next frame's drawing changes those pixels again and leaves ink.
        Cover(graphics, {10, 10, 30, 12});
        check.LayerEnds();
        check.FrameEnds(screen);
    }
    EXPECT_EQ(check.Problems(),
              std::vector<std::string>{
                  "dialog: \"Found\" (10, 12, 30 x 10) is covered by a later drawing"});
}

} // namespace
