/*
 * Drives a lawn mower board on small lawns that the tests lay out themselves, and checks movement,
 * fuel, texts, sounds, story commands and what is kept between visits. MakeBoard turns grass cells
 * and canisters into level XML and has the factory build the board from it. Start waits for the
 * rules and closes them; Drive presses a direction button and updates until the mower stands. A
 * text opened on the way stays open until the test closes it. The remembered words are globals
 * that pass from one board to the next, so they must be in place before MakeBoard is called.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/app/BoardFactory.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/services/MissMark.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{

using testing::ElementsAre;
using Vorn::CLownMowerBoard;

constexpr const char* kMowerLevel =
    "data/levels/level_10_lawn_mower_in_action/level_10_lawn_mower_in_action.xml";
constexpr const char* kStopSound = "sounds/levels/level_10_lawn_mower_in_action/lawn_mover_stop";
constexpr const char* kCanisterSound = "sounds/levels/level_10_lawn_mower_in_action/canister_find";

using Cells = std::set<std::pair<int, int>>;

// A lawn where only the listed cells are grass (everything else locked), with canisters;
// direction buttons of 40 x 30.
class LownMowerBoardTest : public VornTest::MiniGameFixture
{
protected:
    LownMowerBoardTest() : MiniGameFixture("lawn_mower_board")
    {
        for (const char* name : {"button_up", "button_down", "button_left", "button"})
            Picture(std::string(CLownMowerBoard::kFolder) + name, 40, 30);
    }

    struct Canister
    {
        int x, y, count;
    };
    std::unique_ptr<CLownMowerBoard> MakeBoard(const Cells& grass,
                                               const std::vector<Canister>& canisters = {})
    {
        std::string level = "<level next_level='data/levels/next.xml'><Locked>";
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (!grass.count({x, y}))
                    level += "<c x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'/>";
        // Every level also locks a cell at x 9, off the 8 x 8 lawn, so the board has to get past
        // an entry that fits no cell.
        level += "<c x='9' y='0'/></Locked><Fuel>";
        for (const Canister& c : canisters)
            level += "<f x='" + std::to_string(c.x) + "' y='" + std::to_string(c.y) + "' count='" +
                     std::to_string(c.count) + "'/>";
        data.Write(kMowerLevel, level + "</Fuel></level>");
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::LownMower, kMowerLevel, {});
        auto* board = dynamic_cast<CLownMowerBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the lawn mower board for its level type";
        // Ownership moves from the base pointer to the derived one returned below; without the
        // release both would delete the board.
        made.release();
        host.board = board;
        return std::unique_ptr<CLownMowerBoard>(board);
    }
    // Both ends are included: Row(0, 3) is four cells and Row(1, 1) is one.
    static Cells Row(int from, int to, int y = 0)
    {
        Cells cells;
        for (int x = from; x <= to; ++x)
            cells.insert({x, y});
        return cells;
    }
    // Past the rules text.
    void Start(CLownMowerBoard& board)
    {
        Steps(board, 41);
        ASSERT_EQ(Message(), CLownMowerBoard::kRulesText);
        CloseMessage(board);
    }
    // Presses the button and drives until the mower stands; the updates it took.
    static int Drive(CLownMowerBoard& board, int buttonId)
    {
        board.ButtonReleased(buttonId);
        int updates = 0;
        // An empty direction means the mower stands, so a press that starts nothing gives 0. The
        // limit of 5000 ends the loop if the mower does not stop.
        while (!board.Direction().empty() && updates < 5000)
        {
            board.Update();
            ++updates;
        }
        return updates;
    }
    static std::vector<int> VisibleButtons(const CLownMowerBoard& board)
    {
        std::vector<int> visible;
        // Collected in the fixed order up, down, left, right, which the ElementsAre checks rely
        // on.
        for (int id : {CLownMowerBoard::kUpButton, CLownMowerBoard::kDownButton,
                       CLownMowerBoard::kLeftButton, CLownMowerBoard::kRightButton})
            if (board.DirectionButton(id)->visible)
                visible.push_back(id);
        return visible;
    }
};

TEST_F(LownMowerBoardTest, OnlyButtonsTowardFreeNeighboursShowAroundTheMower)
{
    Cells lawn;
    for (int y = 0; y < 8; ++y)
        lawn.merge(Row(0, 7, y));
    // The mower starts in the corner cell 0 0, so up and left have no neighbour even on a full
    // lawn.
    auto open = MakeBoard(lawn);
    EXPECT_THAT(VisibleButtons(*open),
                ElementsAre(CLownMowerBoard::kDownButton, CLownMowerBoard::kRightButton));
    const Vorn::ButtonWidget& right = *open->DirectionButton(CLownMowerBoard::kRightButton);
    const Vorn::ButtonWidget& down = *open->DirectionButton(CLownMowerBoard::kDownButton);
    // Cells are 96 pixels wide, so the middle of the first is 48. The right button begins at the
    // cell's edge and is centred by half its height of 30, giving y 33; the down button is centred
    // by half its width of 40, giving x 28.
    EXPECT_EQ(std::make_pair(right.x, right.y), std::make_pair(96, 48 - 15));
    EXPECT_EQ(std::make_pair(down.x, down.y), std::make_pair(48 - 20, 96));

    auto corridor = MakeBoard(Row(0, 2));
    EXPECT_THAT(VisibleButtons(*corridor), ElementsAre(CLownMowerBoard::kRightButton));
    EXPECT_FALSE(corridor->Cell(0, 1)->free);
    EXPECT_EQ(corridor->Cell(8, 0), nullptr) << "outside the lawn";
}

TEST_F(LownMowerBoardTest, TheMowerDrivesUntilTheWayEndsASideWayOpensOrItFindsACanister)
{
    struct Case
    {
        const char* what;
        Cells grass;
        std::vector<Canister> canisters;
        int stopX;
        int fuel;
        bool canisterSound;
    };
    Cells sideWay = Row(0, 4);
    sideWay.insert({2, 1});
    // Fuel starts at 4, each cell entered costs 1 and a canister adds its count: 4 - 3 = 1, 4 - 2
    // = 2 and 4 - 1 + 5 = 8. The side way at 2 1 stops the mower at 2 0 although the row goes on
    // to 4.
    const Case cases[] = {
        {"end of the way", Row(0, 3), {}, 3, 1, false},
        {"side way below", sideWay, {}, 2, 2, false},
        {"canister", Row(0, 4), {{1, 0, 5}}, 1, 8, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.sounds.log.clear();
        auto board = MakeBoard(c.grass, c.canisters);
        Start(*board);
        const int updates = Drive(*board, CLownMowerBoard::kRightButton);
        EXPECT_EQ(updates, 51 * c.stopX) << "a cell per half second";
        EXPECT_EQ(std::make_pair(board->MowerX(), board->MowerY()), std::make_pair(c.stopX, 0));
        EXPECT_EQ(board->Fuel(), c.fuel);
        EXPECT_EQ(Played(kCanisterSound), c.canisterSound ? 1 : 0);
        EXPECT_TRUE(board->Cell(0, 0)->mown && board->Cell(c.stopX, 0)->mown);
        EXPECT_EQ(board->Cell(1, 0)->fuel, 0);
        EXPECT_FALSE(board->DirectionButton(CLownMowerBoard::kUpButton)->visible);
        // The way back stays open: mown grass can still be driven on.
        EXPECT_TRUE(board->DirectionButton(CLownMowerBoard::kLeftButton)->visible)
            << "the buttons are placed again where it stands";
    }
}

TEST_F(LownMowerBoardTest, RunningOutOfFuelShowsTheTextAndStartsTheLawnAgain)
{
    // The fuel of 4 runs out at cell 4, two short of the canister at 6, so the fuel after the
    // restart owes nothing to that canister.
    auto board = MakeBoard(Row(0, 6), {{6, 0, 3}});
    Start(*board);
    Drive(*board, CLownMowerBoard::kRightButton);
    EXPECT_EQ(board->Fuel(), 0);
    EXPECT_EQ(Message(), CLownMowerBoard::kOutOfFuelText);
    EXPECT_EQ(Played(kStopSound), 1);
    EXPECT_TRUE(VisibleButtons(*board).empty());
    Steps(*board, 5);
    EXPECT_EQ(board->MowerX(), 4) << "nothing moves while the text is open";
    CloseMessage(*board);
    // The lawn is set back by the first update after the text is closed, not by closing it.
    board->Update();
    EXPECT_EQ(std::make_pair(board->MowerX(), board->Fuel()), std::make_pair(0, 4));
    EXPECT_FALSE(board->Cell(3, 0)->mown);
    EXPECT_EQ(board->Cell(6, 0)->fuel, 3) << "the canisters lie there again";
    EXPECT_THAT(VisibleButtons(*board), ElementsAre(CLownMowerBoard::kRightButton));
    EXPECT_FALSE(board->IsSolved());
}

TEST_F(LownMowerBoardTest, MowingTheLastCellWithTheLastFuelWinsAfterTheFuelText)
{
    // Five cells with the first under the mower leave four to enter, just what the starting fuel
    // pays for, so the last cell and the last fuel come together. The win has to take precedence
    // over the restart that an empty tank brings.
    auto board = MakeBoard(Row(0, 4));
    Start(*board);
    // The superset check leaves the order and further commands open. The log is cleared afterwards
    // so that the exact list at the end covers the ending alone.
    EXPECT_THAT(host.story.log,
                testing::IsSupersetOf(
                    {std::string("disable to_repair_lown_mower"), std::string("enable to_wing"),
                     std::string("delete images/levels/Level_10_house_steps/gazonokosilka"),
                     std::string("disable wing_grass"), std::string("disable long_grass"),
                     std::string("delete images/levels/level_16_rear_yard/long_grass"),
                     std::string("note 6018"), std::string("flag need_to_cpc_note_info=yes")}));
    host.story.log.clear();
    Drive(*board, CLownMowerBoard::kRightButton);
    EXPECT_EQ(Message(), CLownMowerBoard::kOutOfFuelText);
    CloseMessage(*board);
    board->Update();
    EXPECT_TRUE(board->IsSolved());
    // One stop sound came from running out of fuel, the second from the win.
    EXPECT_EQ(Played(kStopSound), 2);
    Steps(*board, 100);
    // The done text is delayed: still absent after 100 updates, there on the next one.
    EXPECT_EQ(Message(), 0);
    board->Update();
    EXPECT_EQ(Message(), CLownMowerBoard::kDoneText);
    CloseMessage(*board);
    Steps(*board, 100);
    EXPECT_THAT(host.story.log,
                ElementsAre("flag need_note_dlg=yes", "switch data/levels/next.xml"));
}

TEST_F(LownMowerBoardTest, TheMotorSoundsFollowTheMowerAndTheRulesTimerRunsWhilePaused)
{
    auto board = MakeBoard(Row(0, 4));
    // An open message pauses the board, yet the countdown to the rules must go on under it.
    board->ShowMessage(L"a message", nullptr);
    Steps(*board, 41);
    EXPECT_EQ(Message(), CLownMowerBoard::kRulesText) << "the rules come while paused";
    EXPECT_FLOAT_EQ(board->IdleVolume(), 1.0f);
    CloseMessage(*board);
    board->ButtonReleased(CLownMowerBoard::kRightButton);
    // About half of the first cell, so the mower is still driving when the fade from the idle to
    // the running sound is complete. The idle volume is compared with a tolerance because repeated
    // float steps may not land exactly on zero.
    Steps(*board, 25);
    EXPECT_FLOAT_EQ(board->RunningVolume(), 1.0f);
    EXPECT_NEAR(board->IdleVolume(), 0.0f, 1e-5);
}

TEST_F(LownMowerBoardTest, SkipOnlyOnceUnlockedShowsTheDoneTextAndLeavesInOneUpdate)
{
    auto board = MakeBoard(Row(0, 4));
    Start(*board);
    board->ButtonReleased(CLownMowerBoard::kSkipButton);
    board->Update();
    EXPECT_FALSE(board->IsSolved());
    // The loop ends as soon as skipping is unlocked, so the updates already spent need no
    // counting; the ASSERT below reports a wait that reached the limit without unlocking.
    for (int i = 0; i < 12000 && !board->Frame().SkipUnlocked(); ++i)
        board->Update();
    ASSERT_TRUE(board->Frame().SkipUnlocked());
    host.story.log.clear();
    board->ButtonReleased(CLownMowerBoard::kSkipButton);
    // A single update shows the text and also leaves, without waiting for the text to be closed.
    board->Update();
    EXPECT_EQ(Message(), CLownMowerBoard::kDoneText);
    EXPECT_THAT(host.story.log,
                ElementsAre("flag need_note_dlg=yes", "switch data/levels/next.xml"));
}

// The mower goes by its buttons only: a click anywhere else on the board is wrong and shows
// the red cross where it was made.
TEST_F(LownMowerBoardTest, AWrongClickIsMarkedWhereItWasMade)
{
    // With cells of 96 pixels, 232 50 is in cell 2 0 and 298 20 in cell 3 0, both clear of the
    // right button at x 96 to 136. 200 300 is in cell 2 3, and x 900 lies past the lawn's edge at
    // 768.
    const struct
    {
        const char* what;
        int x, y, clickCount;
        bool marked;
    } cases[] = {
        {"a grass cell", 2 * 96 + 40, 50, 1, true},
        {"a grass cell, clicked twice", 3 * 96 + 10, 20, 2, true},
        {"a locked cell", 200, 300, 1, true},
        {"beside the lawn", 900, 500, 1, true},
        {"a right click", 2 * 96 + 40, 50, -1, false},
    };
    for (const auto& c : cases)
    {
        // A new board for each case, so a cross from the case before cannot be taken for this one.
        auto board = MakeBoard(Row(0, 4));
        Start(*board);
        board->MouseDown(c.x, c.y, c.clickCount);
        const Vorn::MissMark& mark = board->GetMissMark();
        EXPECT_EQ(mark.CrossShowing(), c.marked) << c.what;
        if (c.marked)
        {
            EXPECT_EQ(std::make_pair(mark.X(), mark.Y()), std::make_pair(c.x, c.y)) << c.what;
        }
    }
}

} // namespace

namespace
{

// What a lawn left for the menu keeps, read back when the board is made again; words that do
// not fit the lawn (a damaged file, another lawn) are left out and the rest still applies.
TEST_F(LownMowerBoardTest, ALawnLeftGoesOnWhereItWasAndIgnoresWordsThatDoNotFit)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> words;
        int x, y, fuel;
        Cells mown;
        bool canister; // the canister at (2, 0) still lies there
    };
    // The last case puts nine lines to be dropped (also too few or too many numbers, a letter for
    // a number and an unknown word) before a valid "mown 1 0", which must still count after them.
    const Case cases[] = {
        {"as left",
         {"mown 0 0", "mown 1 0", "mown 2 0", "taken 2 0", "mower 2 0", "fuel 5"},
         2,
         0,
         5,
         Row(0, 2),
         false},
        {"nothing kept", {}, 0, 0, CLownMowerBoard::kStartFuel, {}, true},
        {"off the lawn, on locked ground, no fuel, garbage",
         {"mown 9 9", "mown 0 1", "mower 0 1", "fuel 0", "fuel -3", "mown 1", "mown 1 0 7",
          "taken x 0", "cut 1 0", "mown 1 0"},
         0,
         0,
         CLownMowerBoard::kStartFuel,
         Row(1, 1),
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set before the board is made, because making it reads both globals: the checks below run
        // without a single update.
        Vorn::gAutoStartLevel = kMowerLevel;
        Vorn::gRememberedPlaced = c.words;
        auto board = MakeBoard(Row(0, 4), {{2, 0, 3}});
        EXPECT_EQ(board->MowerX(), c.x);
        EXPECT_EQ(board->MowerY(), c.y);
        EXPECT_EQ(board->Fuel(), c.fuel);
        // Checking the whole row also catches cells mown by mistake. The start cell does not count
        // as mown just because the mower stands there.
        for (int x = 0; x <= 4; ++x)
            EXPECT_EQ(board->Cell(x, 0)->mown, c.mown.count({x, 0}) == 1) << x;
        EXPECT_EQ(board->Cell(2, 0)->fuel != 0, c.canister);
        // The buttons stand round the mower where it is.
        const Vorn::ButtonWidget& right = *board->DirectionButton(CLownMowerBoard::kRightButton);
        EXPECT_TRUE(right.visible);
        // The expected place comes from the expected cell, so in the first case a button left at
        // the start cell would fail.
        EXPECT_EQ(right.x, CLownMowerBoard::ButtonPlace(CLownMowerBoard::kRightButton, c.x, c.y,
                                                        right.width, right.height)
                               .x);
        board.reset();
        // The host holds a plain pointer, which must not stay set once the board is gone.
        host.board = nullptr;
    }
}

// Driven and left, the board gives back what it was; a lawn as it starts keeps nothing.
TEST_F(LownMowerBoardTest, ALawnLeftKeepsItsMowingButAFreshOneKeepsNothing)
{
    auto board = MakeBoard(Row(0, 4), {{2, 0, 3}});
    Start(*board);
    // Closing the rules is no progress, so there is nothing to keep yet.
    board->RememberLevel();
    EXPECT_TRUE(Vorn::gRememberedPlaced.empty()) << "a fresh lawn";
    Drive(*board, CLownMowerBoard::kRightButton);
    ASSERT_EQ(board->MowerX(), 2);
    board->RememberLevel();
    // Copied before the second board is made, so the last check does not depend on what that board
    // does with the global. No start level is set by hand here: RememberLevel has to leave all
    // that the next board needs.
    const std::vector<std::string> kept = Vorn::gRememberedPlaced;
    board.reset();
    host.board = nullptr;
    auto again = MakeBoard(Row(0, 4), {{2, 0, 3}});
    EXPECT_EQ(again->MowerX(), 2);
    // 4 - 2 + 3 = 5: two cells driven and the canister taken, carried over instead of starting
    // again at 4.
    EXPECT_EQ(again->Fuel(), CLownMowerBoard::kStartFuel - 2 + 3);
    EXPECT_EQ(again->Cell(2, 0)->fuel, 0);
    EXPECT_TRUE(again->Cell(1, 0)->mown);
    Start(*again);
    // With the canister gone, nothing stops the mower before the end of the row.
    Drive(*again, CLownMowerBoard::kRightButton);
    EXPECT_EQ(again->MowerX(), 4) << "it drives on from where it was";
    EXPECT_FALSE(kept.empty());
}

} // namespace
