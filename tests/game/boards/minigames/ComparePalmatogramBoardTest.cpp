/*
 * Checks the search for differences between two handprint pictures, from hiding the differences at
 * the start to leaving for the next level. The fixture writes a small background whose objects
 * named "selection_" are the differences, and the board reports the ones still to be found by name
 * and rectangle. A click that hits one takes it off that list and makes its object visible. Once
 * the list is empty a timer brings up two texts and then the level switch. MakeBoard gets the
 * rules text out of the way, so the tests can click and count updates from zero.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CComparePalmatogramBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using testing::ElementsAre;
using Vorn::CComparePalmatogramBoard;

constexpr const char* kPalmatogramLevel = "data/levels/level_8_attic_compare_palmatogram/"
                                          "level_8_attic_compare_palmatogram_bottle_of_perfume.xml";
constexpr const char* kPalmatogramBackground =
    "data/levels/level_8_attic_compare_palmatogram/b.xml";
constexpr const char* kFound = "sounds/game/xo_end_fly";

// A handprint and three 40 x 40 differences over it: "selection_b" at (100, 100),
// "selection_a" overlapping it at (120, 120) and "selection_c" at (300, 300).
class ComparePalmatogramBoardTest : public VornTest::MiniGameFixture
{
protected:
    ComparePalmatogramBoardTest() : MiniGameFixture("compare_palmatogram_board")
    {
        Picture("images/hands/hand", 300, 400);
        for (const char* name : {"selection_a", "selection_b", "selection_c"})
            Picture(std::string("images/hands/") + name, 40, 40);
        // "selection_b" is listed before "selection_a" on purpose of the overlap case: the order
        // in the background and the order by name differ, so a click in both tells which of them
        // decides.
        WriteBackground("<Object image='images/hands/hand' pos='50 50'/>"
                        "<Object image='images/hands/selection_b' pos='100 100'/>"
                        "<Object image='images/hands/selection_a' pos='120 120'/>"
                        "<Object image='images/hands/selection_c' pos='300 300'/>");
        data.Write(kPalmatogramLevel,
                   std::string("<level background='") + kPalmatogramBackground +
                       "' next_level='data/levels/level_8_attic/level_8_attic.xml'/>");
    }
    // Replaces the whole background, so a test can set up other objects as long as it does so
    // before making the board.
    void WriteBackground(const std::string& objects)
    {
        data.Write(kPalmatogramBackground, "<b>" + objects + "</b>");
    }

    std::unique_ptr<CComparePalmatogramBoard> MakeBoard()
    {
        auto board = MakeMiniGame<CComparePalmatogramBoard>(Vorn::LevelType::ComparePalmatogram,
                                                            kPalmatogramLevel);
        // Brings up the rules by the hint button and closes them at once. Otherwise they would
        // open by themselves and be taken for the first message when updates are counted.
        board->ButtonReleased(CComparePalmatogramBoard::kHintButton);
        CloseMessage(*board);
        return board;
    }
};

TEST_F(ComparePalmatogramBoardTest, TheDifferencesAreHiddenTheZoneOpensAndTheNoteIsAdded)
{
    auto board = MakeBoard();
    ASSERT_EQ(board->Differences().size(), 3u);
    // The rectangle is the object's position with its picture's size. The object is hidden, but
    // its place stays clickable.
    EXPECT_EQ(board->Differences().at("selection_a"), Vorn::Rect(120, 120, 40, 40));
    EXPECT_FALSE(board->FindObject("selection_c")->IsVisible());
    EXPECT_TRUE(board->FindObject("hand")->IsVisible());
    EXPECT_THAT(host.story.log, ElementsAre("enable to_garage_inside", "note 6010"));
}

TEST_F(ComparePalmatogramBoardTest, AClickInEitherPictureFindsTheFirstDifferenceByName)
{
    struct Case
    {
        int x, y, clickCount;
        const char* found; // "" for none
    };
    // "selection_b" covers 100 to 139 both ways and "selection_a" 120 to 159, so (110, 110) lies
    // in the first alone and (130, 130) in both. The right picture is the left one moved by 540
    // pixels: a click at x 670 counts as x 130. Right and bottom edges lie outside, so x 140
    // misses "selection_b".
    for (const Case c : {
             Case{110, 110, 1, "selection_b"},
             Case{130, 130, 2, "selection_a"},       // in both: the first by name
             Case{130 + 540, 130, 1, "selection_a"}, // the right picture
             Case{140, 110, 1, ""},                  // b's right edge
             Case{110, 140 + 20, 1, ""},             // a's and b's bottom edges
             Case{310, 310, -1, ""},                 // a right click
         })
    {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        host.sounds.log.clear();
        // A new board for each case, as a difference once found would be gone for the next one.
        auto board = MakeBoard();
        board->MouseDown(c.x, c.y, c.clickCount);
        const std::string found = c.found;
        EXPECT_EQ(board->Differences().size(), found.empty() ? 3u : 2u);
        if (!found.empty())
        {
            EXPECT_FALSE(board->Differences().count(found));
            EXPECT_TRUE(board->FindObject(found)->IsVisible());
        }
        EXPECT_EQ(Played(kFound), found.empty() ? 0 : 1);
        // Only a left click that finds nothing plays the click sound and sets the miss mark. A
        // right click, told by its negative count, does neither, even over "selection_c".
        EXPECT_EQ(Played("sounds/game/game_click"), !found.empty() || c.clickCount < 0 ? 0 : 1);
        EXPECT_EQ(board->GetMissMark().Showing(), found.empty() && c.clickCount > 0);
    }
}

TEST_F(ComparePalmatogramBoardTest, AllFoundShowsBothTextsThenLeaves)
{
    auto board = MakeBoard();
    // The second click lies in "selection_a" alone, past the end of "selection_b" at 140, so each
    // click finds a different one.
    for (const auto& [x, y] : {std::pair{110, 110}, std::pair{150, 150}, std::pair{310, 310}})
        board->MouseDown(x, y, 1);
    ASSERT_TRUE(board->Differences().empty());
    host.story.log.clear();
    // The texts after 1 s and 2 s of the timer, the switch at 3.5 s (steps of 0.01 s).
    EXPECT_NEAR(UpdatesUntilMessage(*board, 200), 101, 1);
    EXPECT_EQ(Message(), CComparePalmatogramBoard::kDoneText);
    CloseMessage(*board);
    EXPECT_NEAR(UpdatesUntilMessage(*board, 200), 100, 1);
    EXPECT_EQ(Message(), CComparePalmatogramBoard::kSecondText);
    CloseMessage(*board);
    // About 101 + 100 + 145 = 346 updates, just short of 3.5 s. The 10 that follow carry the timer
    // past it, with room for the one update of tolerance allowed above.
    Steps(*board, 145);
    EXPECT_TRUE(host.story.log.empty());
    Steps(*board, 10);
    EXPECT_THAT(host.story.log, ElementsAre("switch data/levels/level_8_attic/level_8_attic.xml"));
}

TEST_F(ComparePalmatogramBoardTest, ALevelWithoutDifferencesStartsSolved)
{
    WriteBackground("<Object image='images/hands/hand' pos='50 50'/>");
    auto board = MakeBoard();
    EXPECT_TRUE(board->Differences().empty());
    // With nothing to find the win timer runs from the first update, so the done text comes after
    // the same second as in a played game.
    EXPECT_NEAR(UpdatesUntilMessage(*board, 200), 101, 1);
    EXPECT_EQ(Message(), CComparePalmatogramBoard::kDoneText);
}

TEST_F(ComparePalmatogramBoardTest, SkipRevealsEveryDifferenceOnceUnlocked)
{
    auto board = MakeBoard();
    // Pressed before the button has charged, so nothing may change. The same press after 12000
    // updates, two minutes, reveals all that is left.
    board->ButtonReleased(CComparePalmatogramBoard::kSkipButton);
    EXPECT_EQ(board->Differences().size(), 3u);
    Steps(*board, 12000);
    board->ButtonReleased(CComparePalmatogramBoard::kSkipButton);
    EXPECT_TRUE(board->Differences().empty());
    for (const char* name : {"selection_a", "selection_b", "selection_c"})
        EXPECT_TRUE(board->FindObject(name)->IsVisible()) << name;
}

} // namespace
