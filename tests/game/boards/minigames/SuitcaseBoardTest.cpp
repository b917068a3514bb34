/*
 * Tests the suitcase board, where icons are carried from a scrolling tray onto outlines, and the
 * frame of rules, skip button and exit around it. A press takes an icon, moves carry it, and a
 * second click or a release over an outline drops it. A filled outline shortens the row, and a
 * full layer brings up the next. Some tests step the tray alone with ScrollRight and StepScroll,
 * which advances no board time. Boards start with the rules text still due, so tests that run many
 * board updates have to close it.
 */
#include "tests/framework/widgets/TestWidgetHost.h"
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/BoardFactory.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CSuitcaseBoard.h"
#include "game/boards/minigames/SuitcaseItemSlot.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Vorn::CSuitcaseBoard;
using Vorn::ItemTray;

constexpr const char* kSuitcaseLevel = "data/levels/level_1_suitcase/level_1_suitcase.xml";
constexpr const char* kFolder = "images/levels/level_1_suitcase/";
// In tray order, counted from 0: the camera is 1, the phone 8 and the socks 13, and the tests work
// out places from these numbers. Object names come out in lower case, so Pocket_PC is found as
// pocket_pc_icon.
constexpr const char* kIcons[] = {
    "binoculars",  "camera",      "deodorant",        "electricrazor",
    "flashlight1", "flashlight2", "magnifying_glass", "notebook",
    "phone",       "Pocket_PC",   "pullover",         "shaving_cream",
    "shirt",       "socks",       "toothbrush",       "toothpaste",
};
// Places are given by their centres, 100.3 pixels apart from 110 on, so this one is at 210.3.
constexpr float kCameraSlotX = 110 + 100.3f; // the second place

// The suitcase with three 60 x 60 outlines: the camera at (300, 200) and the phone at
// (500, 200) in the first layer, the socks over the camera in the second; 40 x 40 icons.
class SuitcaseBoardTest : public VornTest::MiniGameFixture
{
protected:
    SuitcaseBoardTest() : MiniGameFixture("suitcase_board")
    {
        for (const char* icon : kIcons)
            Picture(std::string(kFolder) + icon + "_icon", 40, 40);
        // Only these three have outlines. The other thirteen icons can be carried but have nowhere
        // to go.
        for (const char* item : {"camera", "phone", "socks"})
        {
            Picture(std::string(kFolder) + item, 60, 60);
            Picture(std::string(kFolder) + item + "_contour", 60, 60);
        }
        data.Write(kSuitcaseLevel, "<level background='data/levels/level_1_suitcase/back.xml' "
                                   "next_level='data/levels/next.xml'/>");
        // The render queue decides the layer: queue 1 is shown first, queue 2 once both of its
        // outlines are filled. With 60 x 60 pictures the outline centres are (330, 230) and (530,
        // 230), the points where the tests drop icons.
        data.Write("data/levels/level_1_suitcase/back.xml",
                   "<b><Object image='images/levels/level_1_suitcase/camera_contour' "
                   "pos='300 200' render_queue='1'/>"
                   "<Object image='images/levels/level_1_suitcase/phone_contour' "
                   "pos='500 200' render_queue='1'/>"
                   "<Object image='images/levels/level_1_suitcase/socks_contour' "
                   "pos='300 200' render_queue='2'/></b>");
    }

    // The rules text is left pending and comes up on the 41st update, so a longer test has to deal
    // with it. The caller owns the board; the host only points to it.
    std::unique_ptr<CSuitcaseBoard> MakeBoard()
    {
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::Suitcase, kSuitcaseLevel, {});
        auto* board = dynamic_cast<CSuitcaseBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the suitcase board for its level type";
        made.release();
        host.board = board;
        return std::unique_ptr<CSuitcaseBoard>(board);
    }
    // Picks the slot up at (x, y), carries it to (toX, toY) and clicks there.
    static void Carry(CSuitcaseBoard& board, float x, float y, int toX, int toY)
    {
        board.MouseDown(static_cast<int>(x), static_cast<int>(y), 1);
        // The move itself carries the icon, so no Update is needed between press and drop and the
        // board's clock stands still.
        board.MouseMove(toX, toY);
        board.MouseDown(toX, toY, 1);
    }
    static std::string Name(const Vorn::SuitcaseItemSlot& slot) { return slot.Object().GetName(); }
    // The icon in a place of the tray as shown (0 the first), "" for none.
    static std::string IconInPlace(const ItemTray& tray, int place)
    {
        // Looks up by screen position rather than by index, so the answer follows the scroll: at
        // -6, place 8 shows index 14.
        const Vorn::SuitcaseItemSlot* slot =
            tray.FindSlotAt(110 + static_cast<float>(place) * 100.3f, 717);
        return slot ? Name(*slot) : "";
    }
};

TEST_F(SuitcaseBoardTest, TheTrayHoldsSixteenIconsAHundredPointThreePixelsApart)
{
    auto board = MakeBoard();
    const auto& slots = board->Tray().Slots();
    ASSERT_EQ(slots.size(), 16u);
    EXPECT_EQ(Name(*slots[9]), "pocket_pc_icon");
    EXPECT_FLOAT_EQ(slots[0]->Object().GetPosition().x, 110);
    EXPECT_FLOAT_EQ(slots[15]->Object().GetPosition().x, 110 + 15 * 100.3f);
    EXPECT_FLOAT_EQ(slots[15]->Object().GetPosition().y, 717);
    EXPECT_FALSE(board->FindObject("socks_contour")->IsVisible()) << "a later layer";
    EXPECT_TRUE(board->FindObject("camera_contour")->IsVisible());
    // The camera and the phone. The hidden socks outline isn't counted.
    EXPECT_EQ(board->Tray().EmptyCount(), 2);
}

TEST_F(SuitcaseBoardTest, ScrollingEasesOnePlaceInAbout130UpdatesAndStopsAtTheEnds)
{
    auto board = MakeBoard();
    ItemTray& tray = board->Tray();
    board->ButtonReleased(ItemTray::kLeftArrowId);
    EXPECT_EQ(tray.ScrollTarget(), 0) << "the first icon is already first";
    board->ButtonReleased(ItemTray::kRightArrowId);
    // The scroll is counted in places and runs from 0 downwards; -1 means the row stands one place
    // to the left.
    EXPECT_EQ(tray.ScrollTarget(), -1);
    board->SetPaused(true); // no rules text in the way; the tray still must not move
    Steps(*board, 10);
    EXPECT_EQ(tray.ScrollPosition(), 0);
    board->SetPaused(false);
    host.texts.clear();
    int updates = 0;
    // The bound keeps a row that never arrives from hanging the test.
    while (tray.ScrollPosition() != -1 && updates < 1000)
    {
        board->Update();
        // The rules come up during this loop and would hold the tray, so a text is closed as soon
        // as it shows.
        CloseMessage(*board);
        ++updates;
    }
    EXPECT_NEAR(updates, 130, 2);
    EXPECT_NEAR(tray.Slots()[0]->Object().GetPosition().x, 110 - 100.3f, 1e-3);
    // Six more presses reach the end and the other four change nothing: 16 icons less 9 visible
    // places leaves 7.
    for (int i = 0; i < 10; ++i)
        board->ButtonReleased(ItemTray::kRightArrowId);
    EXPECT_EQ(tray.ScrollTarget(), -7) << "the last of sixteen icons in the ninth place";
}

TEST_F(SuitcaseBoardTest, AnIconLeftOfThePickEdgeCannotBePickedUp)
{
    auto board = MakeBoard();
    ItemTray& tray = board->Tray();
    tray.ScrollRight();
    while (tray.ScrollPosition() != tray.ScrollTarget())
        tray.StepScroll();
    // The first icon's centre is at 9.7 now; x 50 lies within its square.
    EXPECT_FALSE(tray.FindSlotAt(50, 717));
    // The second icon is centred at 110 now, so x 65 is 45 pixels away: outside its 40-pixel
    // picture, but inside the wider square that counts for picking.
    EXPECT_EQ(Name(*tray.FindSlotAt(65, 717)), "camera_icon") << "the next icon's square";
}

TEST_F(SuitcaseBoardTest, IconsShowOnlyBetweenThePickEdgesNeverUnderTheArrows)
{
    auto board = MakeBoard();
    ItemTray& tray = board->Tray();
    Vorn::MemoryImage screen;
    screen.Allocate(1024, 768);
    // Draws the tray alone on a cleared image and collects the columns that got colour on row 717,
    // the line through the icons' centres. Pixel (x, 717) has the index 717 * 1024 + x.
    const auto drawnColumns = [&]
    {
        screen.ClearPixels();
        Vorn::Graphics graphics(&screen);
        Vorn::FloatPoint anchor{};
        tray.Draw(graphics, anchor, false);
        std::set<int> columns;
        const uint32_t* pixels = screen.ArgbPixels();
        for (int x = 0; x < 1024; ++x)
            if (pixels[717 * 1024 + x] != 0)
                columns.insert(x);
        return columns;
    };
    // The tenth icon lies at 1013, under the right arrow; after a step right the first lies
    // at 9.7, under the left one.
    for (int step = 0; step < 2; ++step)
    {
        // Each pass tests one edge. Unclipped, the icon at 1012.7 would cover about 993 to 1033,
        // and after the step the one at 9.7 would cover about -10 to 30.
        const std::set<int> columns = drawnColumns();
        ASSERT_FALSE(columns.empty());
        EXPECT_GE(*columns.begin(), static_cast<int>(ItemTray::kPickLeft)) << "step " << step;
        EXPECT_LT(*columns.rbegin(), static_cast<int>(ItemTray::kPickRight)) << "step " << step;
        tray.ScrollRight();
        while (tray.ScrollPosition() != tray.ScrollTarget())
            tray.StepScroll();
    }
}

TEST_F(SuitcaseBoardTest, DropsFillTheOutlineTheIconOverlapsElseGoBack)
{
    struct Case
    {
        const char* what;
        float grabOffset; // from the icon's centre
        int toX, toY;
        const char* sound;
        bool placed;
    };
    // The icon's own area decides, not the cursor. With an offset of 44 a cursor at 404 is past
    // the outline's right edge at 360, yet the icon is centred near 360 and its left half
    // overlaps. At 530 the same grip puts the icon at about 466 to 506, which reaches the phone's
    // outline at 500.
    const Case cases[] = {
        {"cursor on its outline", 0, 330, 230, "sounds/game/xo_click_right", true},
        {"only the icon's edge over its outline", 44, 404, 230, "sounds/game/xo_click_right", true},
        {"cursor on another outline", 44, 530, 230, "sounds/game/xo_click_wrong", false},
        {"over nothing", 0, 700, 400, "sounds/game/game_click", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The host outlives the boards of this loop, so its log would otherwise add up over the
        // cases.
        host.sounds.log.clear();
        auto board = MakeBoard();
        Carry(*board, kCameraSlotX + c.grabOffset, 717, c.toX, c.toY);
        // The ordinary click is heard twice in the last case, for the pick-up and the return. The
        // right and wrong sounds are heard once, at the drop.
        EXPECT_EQ(Played(c.sound), c.what == std::string("over nothing") ? 2 : 1);
        EXPECT_EQ(board->FindObject("camera") != nullptr, c.placed);
        EXPECT_EQ(board->GetMissMark().Showing(), !c.placed) << "a refused drop is marked";
        EXPECT_FALSE(board->Tray().Held());
        const auto& slots = board->Tray().Slots();
        // Packing removes the slot itself, which moves the deodorant from index 2 to 1.
        ASSERT_EQ(slots.size(), c.placed ? 15u : 16u);
        EXPECT_EQ(Name(*slots[1]), c.placed ? "deodorant_icon" : "camera_icon");
        // The camera back in its place, or the deodorant moved up into it.
        EXPECT_FLOAT_EQ(slots[1]->Object().GetPosition().x, kCameraSlotX);
    }
}

TEST_F(SuitcaseBoardTest, ADragReleasedOverAnOutlineDropsThereElsewhereTheIconStaysCarried)
{
    struct Case
    {
        const char* what;
        int toX, toY;
        bool placed;
        bool stillCarried;
    };
    // A release differs from a second click over nothing: the click sends the icon back, the
    // release leaves it in hand. That lets a plain press and release on the tray serve as a
    // pick-up.
    const Case cases[] = {
        {"released on its outline", 330, 230, true, false},
        {"released on another outline", 530, 230, false, false},
        {"released over nothing", 700, 400, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto board = MakeBoard();
        board->MouseDown(static_cast<int>(kCameraSlotX), 717, 1);
        board->MouseDrag(c.toX, c.toY);
        board->MouseUp(c.toX, c.toY, 1);
        EXPECT_EQ(board->FindObject("camera") != nullptr, c.placed);
        EXPECT_EQ(board->Tray().Held() != nullptr, c.stillCarried);
        EXPECT_EQ(board->GetMissMark().Showing(), !c.placed && !c.stillCarried);
        // The next drag takes the binoculars; a camera packed stays packed.
        board->MouseMove(110, 717);
        // In the third case the camera is still in hand and this press swaps it for the
        // binoculars. In the other two the hand is empty.
        board->MouseDown(110, 717, 1);
        board->MouseUp(110, 717, 1);
        ASSERT_TRUE(board->Tray().Held());
        EXPECT_EQ(Name(*board->Tray().Held()), "binoculars_icon");
        EXPECT_EQ(board->FindObject("camera") != nullptr, c.placed);
    }
}

TEST_F(SuitcaseBoardTest, ABoxOverTheBoardSendsTheCarriedIconBack)
{
    auto board = MakeBoard();
    board->MouseDown(static_cast<int>(kCameraSlotX), 717, 1);
    board->MouseMove(600, 300);
    ASSERT_TRUE(board->Tray().Held());
    board->ButtonReleased(CSuitcaseBoard::kHintButton);
    ASSERT_EQ(Message(), CSuitcaseBoard::kRulesText);
    // One update with the text open is enough: the icon must be back in its place by then, not
    // left at (600, 300).
    board->Update();
    EXPECT_FALSE(board->Tray().Held());
    EXPECT_FLOAT_EQ(board->Tray().Slots()[1]->Object().GetPosition().x, kCameraSlotX);
    EXPECT_FLOAT_EQ(board->Tray().Slots()[1]->Object().GetPosition().y, 717);
}

TEST_F(SuitcaseBoardTest, ClicksThatDoNothingAndClicksThatSwapTheCarriedIcon)
{
    auto board = MakeBoard();
    ItemTray& tray = board->Tray();
    // The third argument tells the clicks apart: 1 is left, -1 right, 2 double and 3 middle.
    board->MouseDown(110, 717, 2);
    board->MouseDown(110, 717, 3);
    EXPECT_FALSE(tray.Held()) << "double and middle clicks do nothing";
    EXPECT_TRUE(host.sounds.log.empty());

    board->MouseDown(110, 717, 1);
    board->MouseMove(150, 600);
    // A press on another icon is an exchange, not a refused drop: the binoculars return to x 110
    // in the same click that takes the camera.
    board->MouseDown(static_cast<int>(kCameraSlotX), 717, 1);
    ASSERT_TRUE(tray.Held());
    EXPECT_EQ(Name(*tray.Held()), "camera_icon") << "the clicked icon replaces the carried one";
    EXPECT_FALSE(board->GetMissMark().Showing()) << "no miss";
    EXPECT_FLOAT_EQ(tray.Slots()[0]->Object().GetPosition().x, 110);

    board->MouseDown(0, 0, -1);
    EXPECT_FALSE(tray.Held());
    EXPECT_EQ(Played("sounds/game/xo_click_wrong"), 1) << "a right click sends it back";
    board->MouseDown(0, 0, -1);
    EXPECT_EQ(Played("sounds/game/xo_click_wrong"), 1) << "nothing carried, no sound";
}

TEST_F(SuitcaseBoardTest, ThePlaceOfAPackedIconIsTakenByTheIconsToItsRight)
{
    auto board = MakeBoard();
    ItemTray& tray = board->Tray();
    Carry(*board, kCameraSlotX, 717, 330, 230);
    ASSERT_TRUE(board->FindObject("camera"));
    // Every place shown holds an icon: the deodorant in the camera's, the tenth in the ninth.
    EXPECT_EQ(IconInPlace(tray, 1), "deodorant_icon");
    // No update has run since the drop, so the row must have closed up within the click itself.
    for (int place = 0; place < ItemTray::kVisiblePlaces; ++place)
        EXPECT_NE(IconInPlace(tray, place), "") << place;
    // This icon was index 9, just out of view. With the camera gone it is index 8, the last
    // visible place.
    EXPECT_EQ(IconInPlace(tray, 8), "pocket_pc_icon");
}

TEST_F(SuitcaseBoardTest, ARowScrolledToItsEndComesBackOnePlaceWhenAnIconLeaves)
{
    auto board = MakeBoard();
    ItemTray& tray = board->Tray();
    // More steps than the seven there are, so the row is sure to stand at its end.
    for (int i = 0; i < 10; ++i)
        tray.ScrollRight();
    ASSERT_EQ(tray.ScrollTarget(), -7);
    while (tray.ScrollPosition() != tray.ScrollTarget())
        tray.StepScroll();
    // At scroll -7 the second place shows index 1 + 7 = 8.
    Carry(*board, 110 + 1 * 100.3f, 717, 530, 230); // the phone, in the second place
    ASSERT_TRUE(board->FindObject("phone"));
    // Fifteen icons in nine places allow a scroll of only 6, and staying at -7 would leave the
    // ninth place empty. The steps give the row time to move back, and the bound ends the wait if
    // it doesn't.
    for (int i = 0; i < 1000 && (tray.ScrollTarget() != -6 || tray.ScrollPosition() != -6); ++i)
        tray.StepScroll();
    EXPECT_EQ(tray.ScrollTarget(), -6);
    EXPECT_EQ(tray.ScrollPosition(), -6);
    EXPECT_EQ(IconInPlace(tray, 8), "toothpaste_icon");
}

TEST_F(SuitcaseBoardTest, FullLayersShowTheNextAndTheLastOneWinsTheBoard)
{
    auto board = MakeBoard();
    Carry(*board, kCameraSlotX, 717, 330, 230);
    EXPECT_FALSE(board->FindObject("socks_contour")->IsVisible());
    Carry(*board, 110 + 7 * 100.3f, 717, 530, 230); // the phone, moved up one place
    ASSERT_TRUE(board->FindObject("phone"));
    EXPECT_TRUE(board->FindObject("socks_contour")->IsVisible());
    EXPECT_EQ(board->Tray().Layer(), 2);
    EXPECT_FALSE(board->Tray().IsSolved());
    ItemTray& tray = board->Tray();
    // With the camera and the phone packed the socks are index 11, out of view. Three places of
    // scroll bring them to place 8.
    for (int i = 0; i < 3; ++i)
        tray.ScrollRight();
    while (tray.ScrollPosition() != tray.ScrollTarget())
        tray.StepScroll();
    // The socks outline lies exactly over the camera's, so this also shows that a filled outline
    // of an earlier layer doesn't block a drop.
    Carry(*board, 110 + 8 * 100.3f, 717, 330, 230); // the socks, over the camera
    EXPECT_TRUE(board->FindObject("socks"));
    EXPECT_TRUE(board->Tray().IsSolved());

    board->SetPaused(true);
    board->ButtonReleased(CSuitcaseBoard::kHintButton); // the rules now, not after 0.4 s
    // With the rules shown and closed here, their automatic showing can't fall among the updates
    // counted below.
    CloseMessage(*board);
    host.texts.clear();
    // The done text is due on the 101st update: nothing after these 100, shown by the next one.
    Steps(*board, 100);
    EXPECT_EQ(Message(), 0);
    board->Update();
    EXPECT_EQ(Message(), CSuitcaseBoard::kDoneText);
    // Three times the wait that is enough once the text is closed, so a board that ignored the
    // open text would have left by now.
    Steps(*board, 300);
    EXPECT_FALSE(Logged("switch data/levels/next.xml")) << "the text holds the board";
    CloseMessage(*board);
    Steps(*board, 100);
    EXPECT_TRUE(Logged("switch data/levels/next.xml"));
    host.story.log.clear();
    Steps(*board, 10);
    EXPECT_TRUE(host.story.log.empty()) << "the board leaves once";
}

// The frame shared by the mini-games, on the suitcase board.
TEST_F(SuitcaseBoardTest, TheRulesShowOnTheFortyFirstUpdateOrAtOnceOnTheHintButton)
{
    auto board = MakeBoard();
    // Forty updates are 0.4 seconds of play; the text belongs to the update after them.
    Steps(*board, 40);
    EXPECT_EQ(Message(), 0);
    board->Update();
    EXPECT_EQ(Message(), CSuitcaseBoard::kRulesText);
    CloseMessage(*board);
    host.texts.clear();
    Steps(*board, 100);
    EXPECT_TRUE(host.texts.empty()) << "shown once";

    // A new board, because the first has used up its automatic showing. MakeBoard also points the
    // host at this one.
    auto early = MakeBoard();
    early->ButtonReleased(CSuitcaseBoard::kHintButton);
    EXPECT_EQ(Message(), CSuitcaseBoard::kRulesText);
    EXPECT_EQ(Played("sounds/game/button_click"), 1);
    CloseMessage(*early);
    host.texts.clear();
    Steps(*early, 100);
    EXPECT_TRUE(host.texts.empty()) << "the hint took the place of the automatic showing";
}

TEST_F(SuitcaseBoardTest, TheSkipButtonUnlocksAfterTwoMinutesOfUnpausedPlayAndLeaves)
{
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    // Registered before the board is made, so that the skip button finds them; its width of 80
    // below is the width of these pictures.
    for (const char* name : {"button_skip", "button_skip_over", "button_skip_clicked",
                             "button_skip_inert", "button_hint", "button_skip_sub"})
        Picture(std::string(Vorn::MiniGameFrame::kImageFolder) + name, 80, 40);
    auto board = MakeBoard();
    manager.AddWidget(board.get());
    Vorn::ButtonWidget* skip = board->Frame().SkipButton();
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->x, 917);
    EXPECT_EQ(skip->y, 25);
    EXPECT_EQ(skip->width, 80);
    EXPECT_TRUE(skip->disabled);

    Steps(*board, 41); // the rules text pauses the board
    Steps(*board, 500);
    CloseMessage(*board);
    // The 41 updates before the pause count and the 500 behind the text don't. These 11958 bring
    // the total to 11999, one short of 12000, and the single Update below supplies the last.
    Steps(*board, 12000 - 42);
    EXPECT_TRUE(skip->disabled);
    // Called directly on the board, past the disabled widget, so it is the board's own lock that
    // refuses.
    board->ButtonReleased(CSuitcaseBoard::kSkipButton);
    EXPECT_FALSE(Logged("switch data/levels/next.xml")) << "locked";
    board->Update();
    EXPECT_FALSE(skip->disabled) << "120 s of unpaused updates";
    board->ButtonReleased(CSuitcaseBoard::kSkipButton);
    EXPECT_TRUE(Logged("switch data/levels/next.xml")) << "skipping leaves at once";
    // The manager holds only a plain pointer. The board is declared later and so destroyed first,
    // which means it has to be taken out before the test ends.
    manager.RemoveWidget(board.get());
}

TEST_F(SuitcaseBoardTest, TheDeveloperKeyLeavesOnlyInDeveloperMode)
{
    auto board = MakeBoard();
    // Developer mode is still off here, so the key must leave no trace in the story log.
    board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    EXPECT_TRUE(host.story.log.empty());
    Vorn::gDeveloperMode = true;
    board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    EXPECT_TRUE(Logged("switch data/levels/next.xml"));
}

} // namespace
