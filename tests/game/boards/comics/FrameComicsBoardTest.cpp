/*
 * Checks pages of comic panels: the board reads the panels from a page file, shows the first at
 * once and keeps the others pending. Each Update moves the clocks on by 0.01 s; when the newest
 * panel is over, by time or by a click, the next one joins it, and after the last the board asks
 * the story to switch level once. A still panel lasts 3 s, one that plays once lasts 3 s beyond
 * its animation, and a looping one lasts until a click. The global gSkipFrameComics cuts all this
 * short.
 */
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/comics/CFrameComicsBoard.h"
#include "game/boards/comics/ComicFrame.h"
#include "game/services/GameGlobals.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::CFrameComicsBoard;
using Vorn::ComicBubble;
using Vorn::ComicFrame;
using Vorn::Rect;
using VornTest::DataFolder;
using VornTest::FakeBoardHost;

constexpr const char* kPage = "data/comics/title/page.xml";
constexpr const char* kFrameComicsNext = "data/levels/next/next.xml";

// A page of three panels: the first still, the second with a looping key-frame animation, the
// third with one that plays once; the page background is a full-screen picture.
class FrameComicsBoardTest : public testing::Test
{
protected:
    FrameComicsBoardTest() : data("frame_comics_board")
    {
        Vorn::ObjectHost::SetCurrent(&objects);
        objects.Picture("images/title/page", 1024, 768);
        objects.Picture("images/title/hero", 20, 20);
        data.Write("data/animations/title/wave.anm",
                   "2\n4\n0 0 0 1 1 1\n0 -0.01 0 1.2 1.2 1\n0 0 0 1 1 1\n");
        data.Write("data/comics/title/back.xml",
                   "<b><Object image='images/title/page' pos='0 0' render_queue='0'/></b>");
        data.Write("data/comics/title/still.xml",
                   "<f><Object image='images/title/hero' pos='50 50'/><Skipped/></f>");
        data.Write("data/comics/title/looping.xml",
                   "<f><Object image='images/title/hero' pos='600 50' "
                   "animation='data/animations/title/wave.anm'/></f>");
        // The same animation file serves both panels; animation_loop='0' alone makes this one play
        // once, since looping is the default.
        data.Write("data/comics/title/once.xml",
                   "<f><Object image='images/title/hero' pos='50 500' "
                   "animation='data/animations/title/wave.anm' animation_loop='0'/></f>");
        // The skip flag is global and outlives a test, so it is cleared before and after each one.
        Vorn::gSkipFrameComics = false;
    }
    ~FrameComicsBoardTest() override
    {
        Vorn::gSkipFrameComics = false;
        Vorn::ObjectHost::SetCurrent(nullptr);
    }

    std::unique_ptr<CFrameComicsBoard> Make(const std::string& frames,
                                            const std::string& extra = "")
    {
        data.Write(kPage, "<page level_type='frame_comics' background='data/comics/title/back.xml' "
                          "next_level='" +
                              std::string(kFrameComicsNext) + "' " + extra + ">" + frames +
                              "</page>");
        auto board = std::make_unique<CFrameComicsBoard>(kPage, std::vector<std::string>());
        return board;
    }
    std::unique_ptr<CFrameComicsBoard> MakeThreePanels()
    {
        // The first panel's bubble starts at 4 s, later than the 3 s the panel lasts, so a board
        // that waited for bubbles would be caught.
        return Make("<frame xml='data/comics/title/still.xml' clip_rect='0 0 512 384'>"
                    "<bubble start_time='4.0' bulb_image='images/title/bubble' text='7'/></frame>"
                    "<frame xml='data/comics/title/looping.xml' clip_rect='512 0 1024 384'>"
                    "<bubble start_time='1.0' text='8'/><bubble start_time='2.5'/></frame>"
                    "<frame xml='data/comics/title/once.xml' clip_rect='0 384 1024 768'/>");
    }
    void Steps(CFrameComicsBoard& board, int count)
    {
        for (int step = 0; step < count; ++step)
            board.Update();
    }
    int Switches() const
    {
        return static_cast<int>(std::count(host.story.log.begin(), host.story.log.end(),
                                           std::string("switch ") + kFrameComicsNext));
    }

    DataFolder data;
    FakeBoardHost host;
    VornTest::FakeObjectHost objects;
};

TEST_F(FrameComicsBoardTest, ReadsPanelsWithClipsAndBubbles)
{
    // Panels and bubbles are taken whatever their tags are called, here a, b and c, while a
    // panel's own file counts just its "Object" children. Positions are taken only when the number
    // count fits: two for bulb_pos, four for text_pos and four for clip_rect.
    auto board = Make(
        "<a xml='data/comics/title/still.xml' clip_rect='10 20 110 220'>"
        "<b start_time='1.5' bulb_image='images/b' text='7' bulb_pos='5 6' text_pos='7 8 90 12'/>"
        "<b bulb_pos='30 40 50' text_pos='1 2 3'/><c bulb_pos='30 40'/></a>"
        "<a xml='x.xml' clip_rect='1 2 3'/>");
    ASSERT_EQ(board->Frames().size(), 1u) << "the first panel shows at once";
    const ComicFrame& first = *board->Frames()[0];
    // The file gives left, top, right, bottom; the Rect keeps x, y, width, height: 110 - 10 = 100
    // and 220 - 20 = 200.
    EXPECT_EQ(first.Clip(), Rect(10, 20, 100, 200));
    ASSERT_EQ(first.Objects().size(), 1u) << "only \"Object\" children";
    ASSERT_EQ(first.Bubbles().size(), 3u);
    const ComicBubble& b = first.Bubbles()[0];
    EXPECT_EQ(b.text, L"text 7");
    EXPECT_FLOAT_EQ(b.startTime, 1.5f);
    EXPECT_EQ(b.image, "images/b");
    EXPECT_EQ(std::tie(b.x, b.y, b.textX, b.textY), std::make_tuple(5.f, 6.f, 7.f, 8.f));
    EXPECT_EQ(std::tie(b.wrapWidth, b.lineSpacing), std::make_tuple(90, 12));
    const ComicBubble& odd = first.Bubbles()[1];
    EXPECT_EQ(std::tie(odd.x, odd.y, odd.startTime), std::make_tuple(0.f, 0.f, 0.f))
        << "positions of the wrong length are not taken";
    EXPECT_EQ(std::tie(odd.wrapWidth, odd.lineSpacing),
              std::make_tuple(ComicBubble::kDefaultWrapWidth, -1));
    const ComicBubble& plain = first.Bubbles()[2];
    EXPECT_EQ(std::tie(plain.textX, plain.textY), std::make_tuple(30.f, 40.f))
        << "without a text position the text starts at the bubble";
    ASSERT_EQ(board->PendingFrames().size(), 1u);
    EXPECT_EQ(board->PendingFrames()[0].clip, Rect(0, 0, 1024, 768)) << "default clip";
    EXPECT_EQ(host.story.profile.GetCurrentLevel(), kPage);
}

TEST_F(FrameComicsBoardTest, AStillPanelIsFollowedThreeSecondsLaterWhateverItsBubbles)
{
    auto board = MakeThreePanels();
    // 299 steps are 2.99 s, just short of the panel's 3 s; three more bring it to 3.02 s.
    Steps(*board, 299);
    EXPECT_EQ(board->Frames().size(), 1u);
    Steps(*board, 3);
    EXPECT_EQ(board->Frames().size(), 2u) << "the bubble at 4 s does not hold the panel";
}

TEST_F(FrameComicsBoardTest, ALoopingPanelWaitsForAClickWhichCompletesIt)
{
    auto board = MakeThreePanels();
    Steps(*board, 310);
    ASSERT_EQ(board->Frames().size(), 2u);
    Steps(*board, 1000);
    EXPECT_EQ(board->Frames().size(), 2u) << "a looping animation never finishes";
    const ComicFrame& first = *board->Frames()[0];
    const float firstClock = first.HoldClock();
    // One click does two things: it finishes the newest panel, setting its hold clock to
    // kRestartClock and its bubbles to full alpha, and it brings in the third. No step runs
    // between the two readings of the first panel's clock, so they can be compared exactly.
    board->MouseDown(0, 0, 1);
    ASSERT_EQ(board->Frames().size(), 3u);
    const ComicFrame& second = *board->Frames()[1];
    EXPECT_EQ(second.HoldClock(), ComicFrame::kRestartClock);
    for (const ComicBubble& bubble : second.Bubbles())
        EXPECT_EQ(ComicFrame::BubbleAlpha(bubble, second.BubbleClock()), 255);
    EXPECT_EQ(first.HoldClock(), firstClock) << "the first panel is left alone";
    EXPECT_TRUE(board->PendingFrames().empty());
    EXPECT_EQ(Switches(), 0);
}

TEST_F(FrameComicsBoardTest, TheLastPanelEndsThePageExactlyOnce)
{
    auto board = MakeThreePanels();
    board->MouseDown(0, 0, 1);
    board->MouseDown(0, 0, 1);
    EXPECT_EQ(Switches(), 0);
    board->MouseDown(0, 0, 1);
    EXPECT_EQ(Switches(), 1);
    board->MouseDown(0, 0, 2);
    Steps(*board, 500);
    EXPECT_EQ(Switches(), 1) << "nothing moves on after the switch";
}

TEST_F(FrameComicsBoardTest, APlayOncePanelEndsThreeSecondsAfterItsAnimation)
{
    auto board = Make("<f xml='data/comics/title/once.xml'/>");
    // A still panel would be over after 302 steps, 3.02 s; here the 3 s of hold come after the
    // animation has played out.
    Steps(*board, 302);
    EXPECT_EQ(Switches(), 0) << "the animation holds the panel";
    Steps(*board, 400);
    EXPECT_EQ(Switches(), 1);
}

TEST_F(FrameComicsBoardTest, APageWithoutPanelsLeavesOnItsFirstStepNotDuringConstruction)
{
    auto board = Make("");
    // An empty page has nothing to show, yet it switches only in Update, and the second Update
    // must not switch again.
    EXPECT_EQ(Switches(), 0);
    EXPECT_TRUE(board->Frames().empty());
    board->Update();
    board->Update();
    EXPECT_EQ(Switches(), 1);
}

TEST_F(FrameComicsBoardTest, SkipAllLeavesThisPageAndEveryFramedPageAfterItOnce)
{
    auto board = MakeThreePanels();
    board->ButtonReleased(CFrameComicsBoard::kSkipAllButton);
    EXPECT_TRUE(Vorn::gSkipFrameComics);
    EXPECT_EQ(Switches(), 1);
    EXPECT_EQ(host.sounds.log.back(), "play sounds/game/button_click");

    // The next page's panel is over in the very step the skip moves it on: one switch only.
    auto next = Make("<f xml='data/comics/title/still.xml'/>");
    // The flag set by the button is still on and would make this page leave in its first step, so
    // it is turned off until the panel has had its 300 steps, or 3 s.
    Vorn::gSkipFrameComics = false;
    Steps(*next, 300);
    host.story.log.clear();
    Vorn::gSkipFrameComics = true;
    next->Update();
    next->Update();
    EXPECT_EQ(Switches(), 1);
}

TEST_F(FrameComicsBoardTest, NothingMovesWhilePausedOrInactiveButTheSkipStillLeaves)
{
    auto board = MakeThreePanels();
    board->SetPaused(true);
    Steps(*board, 400);
    EXPECT_EQ(board->Frames()[0]->HoldClock(), 0);
    board->SetPaused(false);
    host.focus = false;
    // The skip is not held back by the lost focus, so the board leaves although its panels are
    // frozen.
    Vorn::gSkipFrameComics = true;
    board->Update();
    EXPECT_EQ(Switches(), 1);
}

TEST(ComicBubbleTest, BubblesFadeInOverAboutHalfASecond)
{
    struct Case
    {
        float start, clock;
        int alpha;
    };
    // These values fit a rise of about 555 alpha a second, cut to a whole number and capped at
    // 255: 0.01 s gives 5, 0.2 s gives 111 and 0.46 s reaches the cap. The time counts from the
    // bubble's start, so a start at 1 s read at 1.2 s gives 111 again, and before the start alpha
    // is 0.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 0.01f, 5}, Case{0, 0.2f, 111}, Case{0, 0.46f, 255},
                          Case{0, 50, 255}, Case{1, 0.99f, 0}, Case{1, 1.2f, 111}})
    {
        ComicBubble bubble;
        bubble.startTime = c.start;
        EXPECT_EQ(ComicFrame::BubbleAlpha(bubble, c.clock), c.alpha)
            << c.start << " at " << c.clock;
    }
}

TEST_F(FrameComicsBoardTest, PanelsDrawClippedAndTheirBubblesFromTheirStartTime)
{
    Vorn::MemoryImage& bubble = objects.Picture("images/title/bubble", 30, 20);
    host.images["images/title/bubble"] = &bubble;
    // x.xml is never written, so the panel has no objects and the recorded calls are its bubbles
    // alone. The position 120.7, 130.2 is cut to 120, 130.
    auto board = Make("<f xml='x.xml' clip_rect='100 100 300 200'>"
                      "<b start_time='0' bulb_image='images/title/bubble' bulb_pos='120.7 130.2'/>"
                      "<b start_time='0.5' bulb_image='images/title/bubble' bulb_pos='290 130'/>"
                      "</f>");
    board->Update();
    Vorn::RecordingImage screen(1024, 768);
    Vorn::Graphics graphics(&screen);
    board->Frames()[0]->Draw(graphics);
    ASSERT_EQ(screen.calls.size(), 1u) << "the later bubble waits";
    EXPECT_EQ(screen.calls[0].dest, Rect(120, 130, 30, 20));
    EXPECT_EQ(screen.calls[0].color.alpha, 5);
    EXPECT_FALSE(graphics.TintImages());

    // With the first step this makes 61, or 0.61 s: the second bubble, starting at 0.5 s, is 0.11
    // s old. It is 30 wide at x 290 and the panel ends at 300, so 10 pixels remain.
    Steps(*board, 60);
    screen.calls.clear();
    board->Frames()[0]->Draw(graphics);
    ASSERT_EQ(screen.calls.size(), 2u);
    EXPECT_EQ(screen.calls[1].dest, Rect(290, 130, 10, 20)) << "cut at the panel's edge";
    EXPECT_EQ(screen.calls[1].color.alpha, 61) << "0.11 s after its start";
}

TEST_F(FrameComicsBoardTest, TheOverImageLeavesThePendingPanelsPlain)
{
    Vorn::MemoryImage& over = objects.Picture("images/title/over", 1024, 768);
    host.images["images/title/over"] = &over;
    auto board = Make("<f xml='data/comics/title/still.xml' clip_rect='0 0 512 384'/>"
                      "<f xml='data/comics/title/still.xml' clip_rect='512 0 1024 384'/>"
                      "<f xml='data/comics/title/still.xml' clip_rect='0 384 1024 768'/>",
                      "over_image='images/title/over'");
    Vorn::RecordingImage screen(1024, 768);
    Vorn::Graphics graphics(&screen);
    board->Draw(graphics);
    // After the over image, the parts of the page under the panels still to come.
    std::vector<Rect> patched;
    bool overDrawn = false;
    for (const auto& call : screen.calls)
    {
        if (overDrawn && call.name == "stretched")
            patched.push_back(call.dest);
        overDrawn = overDrawn || (call.name == "at" && call.dest == Rect(0, 0, 1024, 768));
    }
    // The clips become x, y, width, height: 512 0 1024 384 is 512 wide from x 512, and 0 384 1024
    // 768 fills the lower half. The first panel is shown already, so its place is not patched.
    EXPECT_EQ(patched, (std::vector<Rect>{Rect(512, 0, 512, 384), Rect(0, 384, 1024, 384)}));
}

} // namespace
