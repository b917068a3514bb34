/*
 * Plays the photo puzzle through the board's own mouse, key, button and pause calls and checks
 * which piece is held, where it lands and what is played and logged. The fixture writes a level
 * and a two-piece puzzle file, and the factory builds the board from them. One click picks a piece
 * up, moves carry it, and the next click puts it down, where it snaps into place or is marked as a
 * miss. Once the puzzle is solved, counted updates bring the done text and then the story actions,
 * and an open message has to be closed before the board goes on.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "game/app/BoardFactory.h"
#include "game/boards/minigames/CPuzzleBoard.h"
#include "game/boards/minigames/PhotoPuzzle.h"
#include "game/boards/minigames/PuzzlePiece.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using testing::ElementsAre;
using Vorn::CPuzzleBoard;
using Vorn::PuzzlePiece;

constexpr const char* kPuzzleLevel = "data/levels/level_8_photo_puzzle/level_8_photo_puzzle.xml";
constexpr const char* kPuzzleFile = "data/levels/level_8_photo_puzzle/pieces.xml";
constexpr const char* kRight = "sounds/game/xo_click_right";
constexpr const char* kWrong = "sounds/game/xo_click_wrong";

// Two 40 x 40 pieces: "under" at (80, 100), belonging at (300, 300); "over" at (100, 100),
// drawn above it, transparent in its left half, belonging at (500, 300).
class PuzzleBoardTest : public VornTest::MiniGameFixture
{
protected:
    PuzzleBoardTest() : MiniGameFixture("puzzle_board")
    {
        Picture("images/puzzle/under", 40, 40);
        // Alpha depends on the pixel column: 0 for columns 0 to 19, 255 for 20 to 39. With this
        // piece at x 100 the see-through part covers screen columns 100 to 119, the very strip
        // where it overlaps the lower piece.
        Picture("images/puzzle/over", 40, 40, [](int x, int) { return x < 20 ? 0u : 255u; });
        data.Write(kPuzzleLevel, std::string("<level puzzles='") + kPuzzleFile + "'/>");
        // No deviation is given, so the puzzle's default applies, and the distances in the snap
        // test depend on it.
        data.Write(kPuzzleFile,
                   "<puzzles><PuzzleConfig>"
                   "<piece image='images/puzzle/under' pos='80 100' right_pos='300 300'/>"
                   "<piece image='images/puzzle/over' pos='100 100' right_pos='500 300'/>"
                   "</PuzzleConfig></puzzles>");
    }

    // The cast is checked while the base pointer still owns the board; release then passes it on,
    // so one owner remains. The host gets a plain pointer.
    std::unique_ptr<CPuzzleBoard> MakeBoard()
    {
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::Puzzle, kPuzzleLevel, {});
        auto* board = dynamic_cast<CPuzzleBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the puzzle board for its level type";
        made.release();
        host.board = board;
        return std::unique_ptr<CPuzzleBoard>(board);
    }
    // Finds a piece by the x of its right place, because its position and its index in the list
    // both change during play. The values 300 and 500 are exact as floats, so == is enough.
    static PuzzlePiece& Piece(CPuzzleBoard& board, float rightX)
    {
        for (const auto& piece : board.Puzzle().Pieces())
            if (piece->rightX == rightX)
                return *piece;
        throw std::runtime_error("no such piece");
    }
};

TEST_F(PuzzleBoardTest, APiecePutDownNearerThanTheDeviationSnapsIntoPlace)
{
    struct Case
    {
        int dx, dy; // from its right place when put down
        bool snaps;
    };
    // The distance is measured in a straight line, not per axis: (3, 5) is about 5.83 away and
    // snaps, (4, 5) is about 6.40 away and does not. Exactly 6 is already too far.
    for (const Case c : {Case{6, 0, false}, Case{0, -6, false}, Case{3, 5, true}, Case{0, 0, true},
                         Case{4, 5, false}})
    {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        // The counts below are per case, so the sounds of the case before have to go.
        host.sounds.log.clear();
        auto board = MakeBoard();
        // Grabs the upper piece 30 right of and 20 below its corner. The offset is kept: the move
        // to (430, 220) brings the piece to (400, 200), and the last click to (500 + dx, 300 +
        // dy).
        board->MouseDown(130, 120, 1);
        board->MouseMove(130 + 300, 120 + 100);
        // Where the click is, wherever the last move left the piece.
        board->MouseDown(130 + 400 + c.dx, 120 + 200 + c.dy, 1);
        PuzzlePiece& over = Piece(*board, 500);
        EXPECT_EQ(over.placed, c.snaps);
        EXPECT_EQ(over.x, c.snaps ? 500 : 500 + c.dx);
        EXPECT_EQ(Played(c.snaps ? kRight : kWrong), 1);
        EXPECT_EQ(board->GetMissMark().Showing(), !c.snaps) << "a piece off its place is marked";
        EXPECT_EQ(board->Puzzle().Pieces().back().get(), &over) << "put down last";
    }
}

TEST_F(PuzzleBoardTest, ClicksPickTheTopmostLoosePieceUnderAnOpaquePixel)
{
    auto board = MakeBoard();
    Vorn::PhotoPuzzle& puzzle = board->Puzzle();
    board->MouseDown(110, 120, 1); // the upper piece's transparent half
    ASSERT_EQ(puzzle.Held(), &Piece(*board, 300));
    EXPECT_FALSE(board->GetMissMark().Showing()) << "a pick-up is no miss";
    // The piece was grabbed at offset (30, 20), so following this click would put it at (-30,
    // -20).
    board->MouseDown(0, 0, -1); // a right click puts it down too
    EXPECT_FALSE(puzzle.Held());
    EXPECT_FALSE(Piece(*board, 300).placed);
    EXPECT_EQ(Piece(*board, 300).x, 80) << "not off the screen: back where it was taken";

    board->MouseDown(200, 200, 1);
    EXPECT_FALSE(puzzle.Held()) << "nothing there";
    EXPECT_TRUE(board->GetMissMark().Showing());
    EXPECT_EQ(Played("sounds/game/game_click"), 2);

    auto fresh = MakeBoard();
    PuzzlePiece& over = Piece(*fresh, 500);
    // Set by hand to skip the play that would place it. At x 80 its opaque columns cover 100 to
    // 119, so it would take the click at 110 if placed pieces took part.
    over.placed = true;
    over.x = 80; // its opaque half over the lower piece
    fresh->MouseDown(110, 120, 1);
    EXPECT_EQ(fresh->Puzzle().Held(), &Piece(*fresh, 300)) << "a placed piece is never picked up";
}

TEST_F(PuzzleBoardTest, TheHeldPieceFollowsMovesAndDragsAndIsPutDownByAPause)
{
    auto board = MakeBoard();
    board->MouseDown(130, 120, 1);
    // With the grab offset (30, 20) this move gives (110, 105) and the drag after it (120, 110).
    board->MouseMove(140, 125);
    board->MouseDrag(150, 130);
    PuzzlePiece& over = Piece(*board, 500);
    EXPECT_EQ(over.x, 120);
    EXPECT_EQ(over.y, 110);
    board->MouseMove(130 + 400, 120 + 200);
    board->SetPaused(true); // a dialog opens
    EXPECT_FALSE(board->Puzzle().Held());
    EXPECT_TRUE(over.placed) << "with its snap test";
}

TEST_F(PuzzleBoardTest, SolvingPlacesEveryPieceThenTheTextAndTheStoryActionsFollow)
{
    auto board = MakeBoard();
    // Held but never moved, so it is far from its right place when the developer key puts it down.
    board->MouseDown(130, 120, 1);
    Vorn::gDeveloperMode = true;
    board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    EXPECT_EQ(Played(kRight), 2) << "once per piece";
    EXPECT_EQ(Played(kWrong), 1) << "the held piece was put down first";
    EXPECT_TRUE(board->Puzzle().IsSolved());

    board->ButtonReleased(CPuzzleBoard::kHintButton); // the rules out of the way
    CloseMessage(*board);
    // No text after 100 updates and the text on the next one: the wait is pinned to a single
    // update.
    Steps(*board, 100);
    EXPECT_EQ(Message(), 0);
    board->Update();
    EXPECT_EQ(Message(), CPuzzleBoard::kDoneText);
    // Twice as many updates as the actions need once the text is closed, so an open text really
    // holds them back.
    Steps(*board, 200);
    EXPECT_TRUE(host.story.log.empty());
    CloseMessage(*board);
    Steps(*board, 100);
    EXPECT_THAT(host.story.log,
                ElementsAre("remove pieces_of_photo",
                            "place images/levels/level_8_attic_table/photo_on_table",
                            "disable to_photo_puzzle", "enable to_photo_glue", "note 6009",
                            "switch data/levels/level_8_attic_table/level_8_attic_table.xml"));
    Steps(*board, 10);
    EXPECT_EQ(host.story.log.size(), 6u) << "once";
}

TEST_F(PuzzleBoardTest, APuzzleWithoutUsablePiecesStillEnds)
{
    // No file named, a file that does not exist, and a file whose pieces have no image or an
    // unknown one. A puzzle without pieces counts as solved, so the board reaches its end without
    // a click.
    for (const char* level : {"<level/>", "<level puzzles='data/missing.xml'/>",
                              "<level puzzles='data/levels/level_8_photo_puzzle/bad.xml'/>"})
    {
        SCOPED_TRACE(level);
        host.story.log.clear();
        data.Write(kPuzzleLevel, level);
        data.Write("data/levels/level_8_photo_puzzle/bad.xml",
                   "<p><PuzzleConfig deviation='0'><piece pos='1 1'/>"
                   "<piece image='images/puzzle/missing'/></PuzzleConfig></p>");
        auto board = MakeBoard();
        EXPECT_TRUE(board->Puzzle().Pieces().empty());
        board->ButtonReleased(CPuzzleBoard::kHintButton);
        CloseMessage(*board);
        Steps(*board, 101);
        CloseMessage(*board);
        Steps(*board, 100);
        ASSERT_FALSE(host.story.log.empty());
        EXPECT_EQ(host.story.log.back(),
                  "switch data/levels/level_8_attic_table/level_8_attic_table.xml");
    }
}

TEST_F(PuzzleBoardTest, SkipSolvesOnlyOnceUnlocked)
{
    auto board = MakeBoard();
    board->ButtonReleased(CPuzzleBoard::kSkipButton);
    EXPECT_FALSE(board->Puzzle().IsSolved());
    // The hint button is not used here, so a message opened by these updates is closed before the
    // rest run. Together they make the 12000 updates after which skip works.
    Steps(*board, 41);
    CloseMessage(*board);
    Steps(*board, 12000 - 41);
    board->ButtonReleased(CPuzzleBoard::kSkipButton);
    EXPECT_TRUE(board->Puzzle().IsSolved());
}

} // namespace
