/*
 * Plays the stone-sorting board through its mouse, key and button calls and checks what the player
 * would see and hear. The fixture writes a small level with pictures of known size, so positions
 * are plain arithmetic. MakeBoard builds the board and gets the rules text out of the way, Carry
 * and Match play single moves on it, and results are read from the board and from the host's logs.
 * Within a move the order matters: the board reads the host's mouse during Update, so the cursor
 * is set first, then Update runs, then comes the dropping click.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "game/app/BoardFactory.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Vorn::CSortOfGoafBoard;

constexpr const char* kGoafLevel = "data/levels/level_21_sort_of_goaf/level_21_sort_of_goaf.xml";
// Heard when a stone is picked up, when it goes back and when a click takes nothing. A right match
// has its own sound, kStoneRight.
constexpr const char* kGoafClick = "sounds/game/game_click";

// Twelve 40 x 40 stones in a row at y 100 (top-left 60 k, 100) and their 40 x 40 outlines;
// a "rock" (not a stone) in a higher render queue over the right half of the last stone.
class SortOfGoafBoardTest : public VornTest::MiniGameFixture
{
protected:
    SortOfGoafBoardTest() : MiniGameFixture("sort_of_goaf_board")
    {
        std::string objects = "<b>";
        for (int i = 1; i <= 12; ++i)
        {
            const std::string stone =
                "images/levels/level_21_sort_of_goaf/stone_" + std::to_string(i);
            Picture(stone, 40, 40);
            Picture(std::string(CSortOfGoafBoard::kContourFolder) + "stone_" + std::to_string(i) +
                        "_contour",
                    40, 40);
            objects += "<Object image='" + stone + "' pos='" + std::to_string(60 * (i - 1)) +
                       " 100' render_queue='2'/>";
        }
        Picture("images/levels/level_21_sort_of_goaf/rock", 40, 40);
        // The rock covers x 680 to 720 and stone 12 covers 660 to 700, so a press at 690 meets the
        // rock and one at 670 the stone.
        objects += "<Object image='images/levels/level_21_sort_of_goaf/rock' pos='680 100' "
                   "render_queue='5'/>";
        data.Write("goaf_background.xml", objects + "</b>");
        data.Write(kGoafLevel,
                   "<level background='goaf_background.xml' next_level='data/levels/next.xml'/>");
    }

    // Goes through the factory rather than a constructor, so the mapping from level type to class
    // is tested too. The caller owns the board; host.board is a plain pointer to the same object.
    std::unique_ptr<CSortOfGoafBoard> MakeBoard()
    {
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::SortOfGoaf, kGoafLevel, {});
        auto* board = dynamic_cast<CSortOfGoafBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the sort-stones board for its level type";
        // Ownership moves to the pointer returned below. Without the release both pointers would
        // delete the same board.
        made.release();
        host.board = board;
        // The rules by the hint button, closed: the board runs without waiting for them.
        board->ButtonReleased(CSortOfGoafBoard::kHintButton);
        CloseMessage(*board);
        // Drops the rules text from the log, so a test finds only texts shown after this point.
        host.texts.clear();
        return std::unique_ptr<CSortOfGoafBoard>(board);
    }
    // The level gives top-left corners but GetPosition gives centres. Stone 12 has its left edge
    // at 60 * 11 = 660, so its centre is at 680.
    static Vorn::FloatPoint StoneCentre(int stone) { return {60.0f * (stone - 1) + 20, 120}; }
    // Picks the stone up 10 pixels left of its centre (clear of the rock), carries its centre
    // to the point and puts it down there.
    void Carry(CSortOfGoafBoard& board, int stone, float x, float y)
    {
        const Vorn::FloatPoint centre = StoneCentre(stone);
        board.MouseDown(static_cast<int>(centre.x) - 10, static_cast<int>(centre.y), 1);
        // A failed ASSERT_TRUE leaves only this helper, not the calling test, which then runs on
        // with nothing held.
        ASSERT_TRUE(board.HeldStone());
        // The same 10 pixels as at the press: the stone keeps its grab offset, so a cursor at 227
        // brings the centre to 237, the first place of the panel.
        host.mouseX = static_cast<int>(x) - 10;
        host.mouseY = static_cast<int>(y);
        board.Update();
        board.MouseDown(host.mouseX, host.mouseY, 1);
    }
    // The centres of the four panel places: 237, 420, 603 and 786.
    static float SlotX(int slot) { return 237.0f + 183.0f * static_cast<float>(slot); }
    // Works because outlines are dealt in stone order, four to a panel: stone 7 gives (7 - 1) % 4
    // = 2, so x 603. The stone's group must already be dealt, so earlier groups have to be matched
    // first.
    void Match(CSortOfGoafBoard& board, int stone)
    {
        Carry(board, stone, SlotX((stone - 1) % 4), 718);
    }
};

TEST_F(SortOfGoafBoardTest, OutlinesAreDealtFourAtATimeAndRefilledOnlyWhenThePanelIsEmpty)
{
    auto board = MakeBoard();
    const std::vector<std::string> first = {"stone_1_contour", "stone_2_contour", "stone_3_contour",
                                            "stone_4_contour"};
    EXPECT_EQ(board->PanelContours(), first);
    for (int slot = 0; slot < 4; ++slot)
    {
        const Vorn::CDrawableObject* contour = board->FindObject(first[static_cast<size_t>(slot)]);
        ASSERT_TRUE(contour);
        EXPECT_FLOAT_EQ(contour->GetPosition().x, SlotX(slot));
        EXPECT_FLOAT_EQ(contour->GetPosition().y, 718);
    }
    // The fifth outline is not an object of the board yet, so it can't be found at all, rather
    // than found and hidden.
    EXPECT_FALSE(board->FindObject("stone_5_contour"));

    // The fourth outline (x 786) first: the panel is refilled only when all four are gone.
    Match(*board, 4);
    Match(*board, 1);
    Match(*board, 2);
    EXPECT_EQ(board->PanelContours(), std::vector<std::string>{"stone_3_contour"});
    Match(*board, 3);
    // No update runs after the fourth match, so the refill must happen within the dropping click
    // itself.
    EXPECT_EQ(board->PanelContours().front(), "stone_5_contour");
    EXPECT_EQ(board->PanelContours().size(), 4u);
    EXPECT_EQ(Played(CSortOfGoafBoard::kStoneRight), 4);
    // A matched stone can still be found while it fades, so finding it doesn't mean that it is
    // unsorted.
    EXPECT_TRUE(board->FindObject("stone_1")->IsFadingOut());
}

TEST_F(SortOfGoafBoardTest, AStoneOffItsOwnOutlineGoesBackToTheHeap)
{
    struct Case
    {
        const char* what;
        int stone;
        float x, y;
        int why; // the text beside the mark
    };
    // The reason depends on the stone as well as on the place. Stone 5 is dropped where stone 1's
    // outline lies, yet the text says that its own outline isn't dealt, so that reason takes
    // precedence.
    const Case cases[] = {
        {"on another stone's outline", 1, SlotX(1), 718, CSortOfGoafBoard::kOtherOutlineText},
        {"outline not dealt yet", 5, SlotX(0), 718, CSortOfGoafBoard::kNotDealtText},
        {"nowhere near an outline", 2, 500, 400, CSortOfGoafBoard::kOffOutlineText},
    };
    auto board = MakeBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one board and one sound log, so the clicks are counted from here.
        const int clicks = Played(kGoafClick);
        Carry(*board, c.stone, c.x, c.y);
        EXPECT_FALSE(board->HeldStone());
        const Vorn::FloatPoint back =
            board->FindObject("stone_" + std::to_string(c.stone))->GetPosition();
        EXPECT_FLOAT_EQ(back.x, StoneCentre(c.stone).x);
        EXPECT_FLOAT_EQ(back.y, StoneCentre(c.stone).y);
        EXPECT_EQ(Played(kGoafClick), clicks + 2) << "the pick-up and the return both click";
        EXPECT_TRUE(board->GetMissMark().Showing()) << "the refused drop is marked";
        // The mark stands at the cursor, not at the stone's centre: a drop at x 420 is marked at
        // 410.
        EXPECT_EQ(board->GetMissMark().X(), static_cast<int>(c.x) - 10);
        EXPECT_EQ(board->GetMissMark().Reason(), L"text " + std::to_wstring(c.why));
        Steps(*board, 100);
    }
    EXPECT_EQ(board->PanelContours().size(), 4u);
    EXPECT_EQ(Played(CSortOfGoafBoard::kStoneRight), 0);
}

// A press that picks a stone up and is released where it was pressed (or within a few pixels)
// is a click: the stone stays held. Released further away it is a drag and puts the stone down
// there, by the same rule as a second click. A release with no press that picked up does
// nothing.
TEST_F(SortOfGoafBoardTest, AReleaseAwayFromThePressPutsTheStoneDownANearOneKeepsItHeld)
{
    struct Case
    {
        const char* what;
        int stone;
        float toX, toY; // where the stone's grab point is released
        bool held;
        bool sorted;
    };
    const Vorn::FloatPoint one = StoneCentre(1);
    // Stone 1 is pressed at (10, 120), so a release at (15, 122) still counts as a click, while
    // one at (227, 718) brings the centre onto the outline at 237.
    const Case cases[] = {
        {"released where pressed", 1, one.x - 10, one.y, true, false},
        {"released 5 pixels off", 1, one.x - 5, one.y + 2, true, false},
        {"dragged onto its outline", 1, SlotX(0) - 10, 718, false, true},
        {"dragged off every outline", 2, 500, 400, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto board = MakeBoard();
        const Vorn::FloatPoint centre = StoneCentre(c.stone);
        board->MouseDown(static_cast<int>(centre.x) - 10, static_cast<int>(centre.y), 1);
        ASSERT_TRUE(board->HeldStone());
        host.mouseX = static_cast<int>(c.toX);
        host.mouseY = static_cast<int>(c.toY);
        board->Update();
        board->MouseUp(host.mouseX, host.mouseY, 1);
        EXPECT_EQ(board->HeldStone() != nullptr, c.held);
        const std::string outline = "stone_" + std::to_string(c.stone) + "_contour";
        const auto& panel = board->PanelContours();
        // A match takes the outline off the panel, so its absence stands for sorted.
        EXPECT_EQ(std::find(panel.begin(), panel.end(), outline) == panel.end(), c.sorted);
        if (!c.held && !c.sorted)
        {
            EXPECT_FLOAT_EQ(board->FindObject("stone_" + std::to_string(c.stone))->GetPosition().x,
                            centre.x)
                << "back in the heap";
        }
        // A release with no press that picked a stone up leaves a held stone held.
        if (c.held)
        {
            // The first release used up the press. This point is over stone 1's own outline, where
            // a release that counted as a drop would empty the hand.
            board->MouseUp(SlotX(0) - 10, 718, 1);
            EXPECT_TRUE(board->HeldStone());
        }
        board.reset();
        // Otherwise the host would keep a pointer to the board just destroyed.
        host.board = nullptr;
    }
}

TEST_F(SortOfGoafBoardTest, ClicksPickOnlyStonesTheTopmostFirstAndARightClickReturns)
{
    auto board = MakeBoard();
    board->MouseDown(690, 120, 1);
    EXPECT_FALSE(board->HeldStone()) << "the rock lies above stone 12 there and is no stone";
    EXPECT_TRUE(board->GetMissMark().Showing()) << "a click that takes nothing is marked";
    board->MouseDown(5, 5, 1);
    EXPECT_FALSE(board->HeldStone());
    EXPECT_EQ(Played(kGoafClick), 2) << "every click with nothing held clicks";
    board->MouseDown(670, 120, 1);
    ASSERT_TRUE(board->HeldStone());
    EXPECT_EQ(board->HeldStone()->GetName(), "stone_12");
    // A button of -1 is the right click. It sends stone 12 back and frees the hand for the next
    // pick.
    board->MouseDown(0, 0, -1);

    // Picked up at its exact centre, so the grab offset is 0 and the stone's position equals the
    // cursor's.
    board->MouseDown(static_cast<int>(StoneCentre(3).x), 120, 1);
    ASSERT_TRUE(board->HeldStone());
    host.mouseX = 600;
    host.mouseY = 500;
    board->Update();
    EXPECT_FLOAT_EQ(board->HeldStone()->GetPosition().x, 600);
    board->MouseDown(600, 500, -1);
    EXPECT_FALSE(board->HeldStone());
    EXPECT_FLOAT_EQ(board->FindObject("stone_3")->GetPosition().x, StoneCentre(3).x);
}

TEST_F(SortOfGoafBoardTest, TheLastMatchSolvesAndTheStoryChangesFollowTheDoneText)
{
    auto board = MakeBoard();
    for (int stone = 1; stone <= 12; ++stone)
        Match(*board, stone);
    EXPECT_TRUE(board->IsSolved());
    EXPECT_TRUE(board->PanelContours().empty());
    host.story.log.clear();
    // The done text comes first, and the story log must stay empty while it is open.
    Steps(*board, 101);
    EXPECT_EQ(Message(), CSortOfGoafBoard::kDoneText);
    EXPECT_TRUE(host.story.log.empty());
    CloseMessage(*board);
    Steps(*board, 100);
    const std::vector<std::string> expected = {
        "delete stones",        "enable to_garage_scrap",      "enable to_air_trunk",
        "flag goaf_sorted=yes", "switch data/levels/next.xml",
    };
    // Comparing the whole list fixes the order too: the level switch comes last, after the unlocks
    // and the flag.
    EXPECT_EQ(host.story.log, expected);
}

TEST_F(SortOfGoafBoardTest, SkipF1AndTheMenuButton)
{
    struct Case
    {
        const char* what;
        int button;
        bool developerKey;
        const char* last;
    };
    const Case cases[] = {
        {"skip", CSortOfGoafBoard::kSkipButton, false, "switch data/levels/next.xml"},
        {"F1", 0, true, "switch data/levels/next.xml"},
        {"menu", CSortOfGoafBoard::kMenuButton, false, "switch data/levels/mainmenu.xml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto board = MakeBoard();
        if (c.button == CSortOfGoafBoard::kSkipButton)
        {
            // The skip button is locked at first; 12000 updates are 120 seconds of play.
            Steps(*board, 12000);
            ASSERT_TRUE(board->Frame().SkipUnlocked());
        }
        host.story.log.clear();
        // Set on each pass, because the flag is global and would carry over from the F1 case to
        // the menu case.
        Vorn::gDeveloperMode = c.developerKey;
        if (c.developerKey)
            board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
        else
            board->ButtonReleased(c.button);
        if (c.button != CSortOfGoafBoard::kMenuButton)
        {
            EXPECT_TRUE(host.story.log.empty()) << "nothing before the next update";
            // Here the changes don't wait for the text to be closed, as they do after a played
            // solution: one update both shows the text and logs the switch.
            board->Update();
            EXPECT_EQ(Message(), CSortOfGoafBoard::kDoneText);
        }
        ASSERT_FALSE(host.story.log.empty());
        EXPECT_EQ(host.story.log.back(), c.last);
        // Leaving for the menu must not record the goaf as sorted.
        EXPECT_EQ(Logged("flag goaf_sorted=yes"), c.button != CSortOfGoafBoard::kMenuButton);
    }
}

} // namespace
