/*
 * Plays the shooting mini-game through clicks, buttons, keys and updates, and checks the shelves,
 * the clip, the hit and miss counts, the texts and the way the board ends. Tests rarely wait for
 * glasses to come by: they spawn one, turn it into the kind they need and shoot it where they put
 * it. Time passes only through updates of 0.01 s, so waits are written as update counts. A text
 * holds the board until it is closed, which is why most steps that open one close it again. The
 * last two tests cover the frame around the game, its charging skip button and the placing of miss
 * words.
 */
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/TestWidgetHost.h"
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"

#include "game/boards/minigames/CShootingBoard.h"
#include "game/services/AnimatedCursors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Vorn::CShootingBoard;

constexpr const char* kShootingLevel =
    "data/levels/level_12_shoot_to_glasses/level_12_shoot_to_glasses.xml";

// Glasses of 40 x 80 pixels; the level has no background of its own.
class ShootingBoardTest : public VornTest::MiniGameFixture
{
protected:
    ShootingBoardTest() : MiniGameFixture("shooting_board")
    {
        Picture(std::string(CShootingBoard::kImageFolder) + "glass_empty", 40, 80);
        Picture(std::string(CShootingBoard::kImageFolder) + "glass_full", 40, 80);
        data.Write(kShootingLevel, "<level next_level='data/levels/next.xml'/>");
    }

    // Opens the rules with the hint button and closes them at once, so that they do not open in
    // the middle of a test. This costs one button click sound, which sound counts have to include.
    std::unique_ptr<CShootingBoard> MakeBoard()
    {
        auto board = MakeMiniGame<CShootingBoard>(Vorn::LevelType::Shooting, kShootingLevel);
        board->ButtonReleased(CShootingBoard::kHintButton); // the rules out of the way
        CloseMessage(*board);
        return board;
    }
    // A board in the manager, its frame's buttons made from pictures of their own.
    std::unique_ptr<CShootingBoard> MakeFramedBoard(Vorn::WidgetManager& manager)
    {
        // These pictures have to be known before the board is made, since its frame takes them for
        // its buttons.
        for (const char* name : {"button_skip", "button_skip_inert", "button_hint"})
            Picture(std::string(Vorn::MiniGameFrame::kImageFolder) + name, 90, 44);
        auto board = MakeBoard();
        // The manager gets a plain pointer, while the caller keeps the ownership.
        manager.AddWidget(board.get());
        return board;
    }
    // A glass of that kind standing at the point (its centre).
    static Vorn::FlyingGlass& PutGlass(CShootingBoard& board, bool empty, float x, float y)
    {
        // A real spawn, so each call also raises the glass speed and shrinks the maximum gap. Only
        // the kind, picture and position are replaced below; the speed and the render queue stay
        // those of the shelf the spawn chose.
        board.SpawnGlass();
        Vorn::FlyingGlass& glass = *board.Glasses().back();
        // The flag and the picture are set together, so that the glass drawn matches the glass
        // counted.
        glass.empty = empty;
        glass.object->SetImage(std::string(CShootingBoard::kImageFolder) +
                               (empty ? "glass_empty" : "glass_full"));
        glass.object->SetPosition(x, y);
        return glass;
    }
    // That many empty glasses put in one place and shot there, reloading with a right click when
    // the clip is empty.
    static void ShootEmptyGlasses(CShootingBoard& board, int count)
    {
        // No update runs in between, so each glass is shot exactly where it was put. From a full
        // clip, 15 shots reload after the 6th and the 12th and leave 3 cartridges; 14 shots leave
        // 4.
        for (int i = 0; i < count; ++i)
        {
            if (board.Cartridges() == 0)
                board.MouseDown(0, 0, -1);
            PutGlass(board, true, 500, 300);
            board.MouseDown(500, 300, 1);
        }
    }
    int Sound(const char* name) const
    {
        return Played(std::string(CShootingBoard::kSoundFolder) + name);
    }
};

TEST_F(ShootingBoardTest, ShelvesComeFromTheRandomValueAndLaterGlassesComeFasterAndSooner)
{
    struct Case
    {
        int value;
        float x, y;
        int queue;
    };
    // Both ends of each range: 0 to 2 give the lowest shelf, 3 to 5 the middle one and 6 to 9 the
    // top one. The start points lie beyond the sides of a screen 1024 wide.
    for (const Case c : {Case{0, -100, 505, 2}, Case{2, -100, 505, 2}, Case{3, 1120, 465, 1},
                         Case{5, 1120, 465, 1}, Case{6, -100, 415, 0}, Case{9, -100, 415, 0}})
    {
        const CShootingBoard::Shelf shelf = CShootingBoard::ShelfFor(c.value);
        EXPECT_EQ(shelf.x, c.x) << c.value;
        EXPECT_EQ(shelf.y, c.y) << c.value;
        EXPECT_EQ(shelf.queue, c.queue) << c.value;
    }

    auto board = MakeBoard();
    board->SpawnGlass();
    EXPECT_FLOAT_EQ(board->MaximumGap(), 4.85f);
    EXPECT_FLOAT_EQ(board->GlassSpeed(), 1.01f);
    // Far more spawns than the gap needs to reach its minimum, so this shows that it stops there.
    for (int i = 0; i < 40; ++i)
        board->SpawnGlass();
    EXPECT_FLOAT_EQ(board->MaximumGap(), CShootingBoard::kMinimumGap);
    // No update has run, so every glass still stands at its start point and the sign of its x
    // tells the side it came from.
    for (const auto& glass : board->Glasses())
        EXPECT_EQ(glass->speedX > 0, glass->object->GetPosition().x < 0)
            << "the outer shelves run to the right, the middle one to the left";
}

TEST_F(ShootingBoardTest, AShotTakesTheLowerOfTwoOverlappingGlasses)
{
    auto board = MakeBoard();
    PutGlass(*board, false, 300, 505);
    PutGlass(*board, true, 300, 465);
    PutGlass(*board, true, 310, 505); // same height, later in the list
    // All three glasses contain this point: those at y 505 span 465 to 544, the one at y 465 spans
    // 425 to 504. The lower shelf goes first, and within it the glass put first.
    board->MouseDown(300, 490, 1);
    EXPECT_EQ(Sound("shot_wrong"), 1) << "the first glass of the lower shelf";
    EXPECT_TRUE(board->GetMissMark().Showing()) << "the wrong glass is marked";
    ASSERT_EQ(board->Glasses().size(), 2u);
    EXPECT_EQ(board->Misses(), 1);
    EXPECT_EQ(Message(), CShootingBoard::kFirstMissText);
    CloseMessage(*board);
    // The same point again: of the two left, the glass at (310, 505) is lower and is taken, so the
    // one at y 465 remains.
    board->MouseDown(300, 490, 1);
    EXPECT_EQ(Sound("shot_right"), 1);
    EXPECT_EQ(board->HitsNeeded(), 14);
    EXPECT_EQ(board->Glasses().back()->object->GetPosition().y, 465);
}

TEST_F(ShootingBoardTest, TheClipHoldsSixShotsAndAnyReloadRefillsIt)
{
    auto board = MakeBoard();
    // Nothing stands there, so each shot uses a cartridge without counting as a hit or a miss.
    for (int i = 0; i < 6; ++i)
        board->MouseDown(600, 100, 1);
    EXPECT_EQ(Sound("shot_out"), 6);
    EXPECT_EQ(board->Cartridges(), 0);
    Vorn::FlyingGlass& glass = PutGlass(*board, true, 600, 100);
    board->MouseDown(600, 100, 1);
    EXPECT_EQ(Sound("no_shot"), 1);
    EXPECT_EQ(board->HitsNeeded(), 15);
    EXPECT_EQ(board->Glasses().back().get(), &glass) << "still there";

    board->MouseDown(0, 0, -1);
    EXPECT_EQ(board->Cartridges(), 6);
    // Hits the glass left from before and brings the clip to 5. The button then fills it to 6
    // rather than adding 6.
    board->MouseDown(600, 100, 1);
    board->ButtonReleased(CShootingBoard::kReloadButton);
    EXPECT_EQ(board->Cartridges(), 6) << "whatever was left";
    EXPECT_EQ(Sound("reload"), 2);
    EXPECT_EQ(Played("sounds/game/button_click"), 3) << "hint and both reloads";
}

TEST_F(ShootingBoardTest, TheFifthFullGlassHitRestartsEverythingAfterItsText)
{
    auto board = MakeBoard();
    // With this one, seven glasses are spawned before the restart, so speed and gap have clearly
    // left their start values by then.
    board->SpawnGlass();
    PutGlass(*board, true, 200, 300);
    board->MouseDown(200, 300, 1);
    for (int miss = 1; miss <= 5; ++miss)
    {
        PutGlass(*board, false, 200, 300);
        board->MouseDown(200, 300, 1);
        if (miss == 1)
        {
            EXPECT_EQ(Message(), CShootingBoard::kFirstMissText);
            CloseMessage(*board);
        }
        else
            EXPECT_EQ(Message(), 0) << miss;
        board->MouseDown(0, 0, -1);
    }
    // The fifth miss opens nothing by itself; the restart text comes with the next update, and the
    // restart with the update after the text is closed.
    board->Update();
    EXPECT_EQ(Message(), CShootingBoard::kRestartText);
    EXPECT_EQ(board->HitsNeeded(), 14) << "the restart waits for the text";
    CloseMessage(*board);
    board->Update();
    EXPECT_EQ(board->HitsNeeded(), 15);
    EXPECT_EQ(board->Misses(), 0);
    EXPECT_EQ(board->Cartridges(), 6);
    EXPECT_FLOAT_EQ(board->GlassSpeed(), CShootingBoard::kStartSpeed);
    EXPECT_FLOAT_EQ(board->MaximumGap(), CShootingBoard::kStartMaximumGap);
    EXPECT_LE(board->Glasses().size(), 1u) << "at most one spawned since";
}

TEST_F(ShootingBoardTest, FifteenEmptyGlassesWinThenClicksDoNothingAndTheBoardLeaves)
{
    auto board = MakeBoard();
    EXPECT_EQ(host.story.log.front(), "note 6011");
    ShootEmptyGlasses(*board, CShootingBoard::kHitsToWin);
    EXPECT_EQ(board->HitsNeeded(), 0);
    // 15 shots from clips of six leave 3 cartridges, and a reload would make them 6.
    board->MouseDown(0, 0, -1);
    EXPECT_EQ(board->Cartridges(), 3) << "no reload once won";
    host.story.log.clear();
    // The tolerance of one update allows for rounding when steps of 0.01 are added up.
    EXPECT_NEAR(UpdatesUntilMessage(*board, 200), 100, 1) << "1 s of 0.01 s steps";
    EXPECT_EQ(Message(), CShootingBoard::kDoneText);
    CloseMessage(*board);
    // The same wait of about 100 updates follows the text; 95 and then 10 more enclose it without
    // fixing the exact one.
    Steps(*board, 95);
    EXPECT_TRUE(host.story.log.empty());
    Steps(*board, 10);
    EXPECT_EQ(host.story.log, std::vector<std::string>{"switch data/levels/next.xml"});
}

// Two minutes on with one empty glass still needed, the glasses run fast: a shot just inside
// the trailing edge of an empty glass as the board draws it, clear of the others, counts and
// wins. (Every update until one is on the screen.)
TEST_F(ShootingBoardTest, LateInAMatchTheLastEmptyGlassCountsWhereItIsDrawn)
{
    auto board = MakeBoard();
    ShootEmptyGlasses(*board, CShootingBoard::kHitsToWin - 1);
    ASSERT_EQ(board->HitsNeeded(), 1);
    // Starts the long wait with a full clip, so an empty clip cannot be why the final shot fails.
    board->MouseDown(0, 0, -1);
    Steps(*board, 12000);
    ASSERT_GT(board->GlassSpeed(), 2.0f) << "the speed late in a match";

    // Each glass and where it is drawn: the board draws them shelf by shelf.
    const auto drawn = [&]
    {
        // Takes the positions from a recorded drawing instead of the glass objects, so the shot is
        // aimed at what the player sees.
        Vorn::RecordingImage screen(1024, 768);
        Vorn::Graphics graphics(&screen);
        board->Draw(graphics);
        std::vector<Vorn::Rect> pictures;
        // Glasses are told from other drawing by their source size, 40 x 80. A picture of the same
        // size added to the level would break the pairing below.
        for (const Vorn::RecordingImage::Call& call : screen.calls)
            if (call.source.width == 40 && call.source.height == 80)
                pictures.push_back(call.dest);
        std::vector<std::pair<const Vorn::FlyingGlass*, Vorn::Rect>> glasses;
        // Repeats the drawing order, render queue 0 to 2 and list order within a queue, so the nth
        // glass belongs to the nth picture. The size check keeps the index in range when too few
        // pictures were drawn, and the count below then fails.
        for (int queue = 0; queue <= 2; ++queue)
            for (const auto& glass : board->Glasses())
                if (glass->object->GetRenderQueue() == queue && glasses.size() < pictures.size())
                    glasses.emplace_back(glass.get(), pictures[glasses.size()]);
        EXPECT_EQ(glasses.size(), board->Glasses().size()) << "each glass drawn once";
        return glasses;
    };
    // Up to 30 s of play, ended early by the win or by any failure.
    for (int step = 0; step < 3000 && board->HitsNeeded() > 0 && !HasFailure(); ++step)
    {
        board->Update();
        const auto glasses = drawn();
        for (const auto& [target, picture] : glasses)
        {
            // A plain copy of the pointer for the lambda below, because C++17 does not let a
            // lambda capture a structured binding.
            const Vorn::FlyingGlass* glass = target;
            // The trailing edge is the left one for a glass running right and the right one
            // otherwise, each one pixel in. A picture at x 100, 40 wide, gives 101 or 138.
            const int x = glass->speedX > 0 ? picture.x + 1 : picture.x + picture.width - 2;
            const int y = picture.y + picture.height / 2;
            const auto covers = [&](const auto& other)
            { return other.first != glass && other.second.Contains(x, y); };
            // Passes over full glasses, glasses partly off the screen and points another glass
            // covers too, where a shot could take the other one.
            if (!glass->empty || picture.x < 0 || picture.x + picture.width > 1024 ||
                std::any_of(glasses.begin(), glasses.end(), covers))
                continue;
            board->MouseDown(x, y, 1);
            EXPECT_EQ(board->HitsNeeded(), 0) << "a shot at " << x << ", " << y;
            EXPECT_EQ(Sound("shot_right"), CShootingBoard::kHitsToWin);
            // The shot may have removed the glass, so the pointers collected for this step must
            // not be used again.
            break;
        }
    }
    // Also fails when no suitable glass came by and no shot was fired.
    EXPECT_EQ(board->HitsNeeded(), 0);
}

TEST_F(ShootingBoardTest, SkipAndTheDeveloperKeyEndTheGame)
{
    auto board = MakeBoard();
    board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    board->ButtonReleased(CShootingBoard::kSkipButton);
    EXPECT_EQ(board->HitsNeeded(), 15) << "no developer mode, skip locked";
    Vorn::gDeveloperMode = true;
    board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    EXPECT_EQ(board->HitsNeeded(), 0);

    auto other = MakeBoard();
    // 12000 updates are the two minutes after which the skip button is charged.
    Steps(*other, 12000);
    other->ButtonReleased(CShootingBoard::kSkipButton);
    EXPECT_EQ(other->HitsNeeded(), 0);
    EXPECT_EQ(host.cursor, Vorn::AnimatedCursors::kAim);
}

// The skip button every mini-game shares: while it charges a press on it shows the miss mark
// saying so, and its charge bar fills below it, never over its word; a skipped game ends with
// its done text as one won does.
TEST_F(ShootingBoardTest, TheChargingSkipButtonAnswersAPressAndASkipEndsWithTheDoneText)
{
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    auto board = MakeFramedBoard(manager);
    const Vorn::ButtonWidget& skip = *board->Frame().SkipButton();
    const Vorn::Rect button(skip.x, skip.y, skip.width, skip.height);
    // The button with 8 pixels more to the left, right and top and 16 below, enough to catch the
    // charge bar under it.
    const Vorn::Rect around(button.x - 8, button.y - 8, button.width + 16, button.height + 24);
    const auto chargeFills = [&]
    {
        Vorn::RecordingImage screen(1024, 768);
        Vorn::Graphics graphics(&screen);
        board->DrawOverlay(graphics);
        std::vector<Vorn::Rect> fills;
        // Keeps only fills that have a width and touch the area around the button, so the rest of
        // the overlay does not count.
        for (const Vorn::RecordingImage::Call& call : screen.calls)
            if (call.name == "fill" && call.dest.width > 0 &&
                call.dest.Intersection(around).width > 0 &&
                call.dest.Intersection(around).height > 0)
                fills.push_back(call.dest);
        return fills;
    };

    // A quarter of the 12000 updates a full charge takes.
    Steps(*board, 3000);
    const std::vector<Vorn::Rect> quarter = chargeFills();
    // The press goes through the manager, not straight to ButtonReleased, so the button itself has
    // to answer while it is still charging.
    manager.MouseDown(button.x + 30, button.y + 20, 1);
    manager.MouseUp(button.x + 30, button.y + 20, 1);
    EXPECT_TRUE(board->GetMissMark().Showing());
    EXPECT_EQ(board->GetMissMark().X(), button.x + 30);
    // The host gives "text <id>" for texts no test has set, so this checks the id.
    EXPECT_EQ(board->GetMissMark().Reason(), L"text 223") << "it says the button charges";
    EXPECT_EQ(board->HitsNeeded(), 15);
    // Stops the test here if the count is off, since the second fill is read by index below. The
    // track comes first, its charge second.
    ASSERT_EQ(quarter.size(), 2u) << "the track and its charge";
    for (const Vorn::Rect& fill : quarter)
        EXPECT_TRUE(fill.Intersection(button).width <= 0 || fill.Intersection(button).height <= 0)
            << "the bar keeps clear of the button's word";
    EXPECT_NEAR(quarter[1].width, button.width / 4, 1);

    // One update past the full charge: 3000 + 9001 = 12001.
    Steps(*board, 9001);
    EXPECT_TRUE(chargeFills().empty()) << "charged: no bar";
    // From here on the log shows how often the done text was asked for, whatever came before.
    host.texts.clear();
    manager.MouseDown(button.x + 30, button.y + 20, 1);
    manager.MouseUp(button.x + 30, button.y + 20, 1);
    EXPECT_EQ(board->HitsNeeded(), 0);
    Steps(*board, 300);
    EXPECT_EQ(std::count(host.texts.begin(), host.texts.end(), CShootingBoard::kDoneText), 1);
    manager.RemoveWidget(board.get());

    // The log is not cleared again, so this board's done text brings the count to 2.
    auto won = MakeBoard();
    Vorn::gDeveloperMode = true;
    won->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    Steps(*won, 300);
    EXPECT_EQ(std::count(host.texts.begin(), host.texts.end(), CShootingBoard::kDoneText), 2);
}

// The words of a miss beside the frame's buttons (the charging skip button's above all) keep
// clear of the buttons and the charge bar; elsewhere they stay where the mark puts them.
TEST_F(ShootingBoardTest, AMissReasonKeepsClearOfTheFramesButtons)
{
    VornTest::TestWidgetHost widgetHost;
    Vorn::WidgetManager manager(&widgetHost);
    auto board = MakeFramedBoard(manager);
    // Taken while the skip button is still charging, so the boxes include its charge bar.
    const std::vector<Vorn::Rect> frame = board->Frame().DrawnBoxes();
    const auto clear = [&](const Vorn::Rect& box)
    {
        return std::none_of(frame.begin(), frame.end(),
                            [&](const Vorn::Rect& part)
                            {
                                // Boxes that only share an edge have an intersection without width
                                // or height and count as clear.
                                const Vorn::Rect both = box.Intersection(part);
                                return both.width > 0 && both.height > 0;
                            });
    };
    // Three boxes overlap the frame and have to move; the last lies far from it and has to come
    // back unchanged.
    const struct
    {
        const char* what;
        Vorn::Rect box;
        bool moved;
    } cases[] = {
        {"below a press on the skip button, over the rules button", {940, 70, 82, 26}, true},
        {"on the skip button's charge bar", {930, 66, 82, 26}, true},
        {"over both buttons", {900, 40, 120, 60}, true},
        {"on the board", {300, 200, 82, 26}, false},
    };
    for (const auto& c : cases)
    {
        const Vorn::Rect placed = board->PlaceMissReason(c.box, c.box.x - 18, c.box.y - 22, {});
        EXPECT_TRUE(clear(placed)) << c.what;
        EXPECT_EQ(placed == c.box, !c.moved) << c.what;
        // Words may be moved sideways only: the height on the screen and the width of the box stay
        // the same.
        EXPECT_EQ(std::make_pair(placed.y, placed.width), std::make_pair(c.box.y, c.box.width))
            << c.what;
        EXPECT_GE(placed.x, 0) << c.what;
    }
}

} // namespace
