/*
 * Drives a photo gluing board with the mouse and checks how strokes along three tears turn into
 * progress, sounds and story commands. The fixture writes its own level and background, so the
 * positions in the tests follow from the boxes laid out here. MakeBoard opens the board and closes
 * its rules; Stroke then presses and runs three updates with the mouse position set in the host.
 * Results are read from the board's tears, the played sounds and the story log.
 */
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CGluePhotoBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using testing::ElementsAre;
using Vorn::CGluePhotoBoard;

constexpr const char* kGluePhotoLevel = "data/levels/level_8_photo_glue/level_8_photo_glue.xml";
constexpr const char* kGluePhotoBackground = "data/levels/level_8_photo_glue/background.xml";
// kOut is heard when a stroke slips off its tear, kWin once for each tear that is finished.
constexpr const char* kOut = "sounds/levels/level_8_photo_glue/scotch_out";
constexpr const char* kWin = "sounds/levels/level_8_photo_glue/scotch_win";

// The three tears as opaque boxes from end to end; "way_2" is a band 44 pixels high (y 256
// to 300), so the lower part of its end A (y 297 to 337) lies off its picture.
class GluePhotoBoardTest : public VornTest::MiniGameFixture
{
protected:
    GluePhotoBoardTest() : MiniGameFixture("glue_photo_board")
    {
        struct Tear
        {
            const char* name;
            int x, y, w, h;
        };
        std::string objects = "<b>";
        for (const Tear& t : {Tear{"way_1", 96, 468, 374, 275}, Tear{"way_2", 96, 256, 804, 44},
                              Tear{"way_3", 487, 510, 410, 230}})
        {
            const std::string picture = std::string("images/glue/") + t.name;
            // Each tear has two pictures of one size: the torn one placed in the background and
            // the _completed one the board puts in its place once taped. The sizes matter because
            // a stroke is held against the picture: "way_2" covers x 96 to 900.
            Picture(picture, t.w, t.h);
            Picture(picture + "_completed", t.w, t.h);
            objects += "<Object image='" + picture + "' pos='" + std::to_string(t.x) + " " +
                       std::to_string(t.y) + "' render_queue='3'/>";
        }
        data.Write(kGluePhotoBackground, objects + "</b>");
        data.Write(kGluePhotoLevel, std::string("<level background='") + kGluePhotoBackground +
                                        "' next_level='data/levels/level_8_attic_table/"
                                        "level_8_attic_table.xml'/>");
    }

    std::unique_ptr<CGluePhotoBoard> MakeBoard()
    {
        auto board = MakeMiniGame<CGluePhotoBoard>(Vorn::LevelType::GluePhoto, kGluePhotoLevel);
        board->ButtonReleased(CGluePhotoBoard::kHintButton); // the rules out of the way
        CloseMessage(*board);
        return board;
    }
    // The mouse is at the point for one update.
    void MoveTo(CGluePhotoBoard& board, int x, int y)
    {
        host.mouseX = x;
        host.mouseY = y;
        board.Update();
    }
    // A press at the start, a drag to the end.
    void Stroke(CGluePhotoBoard& board, int fromX, int fromY, int toX, int toY)
    {
        host.mouseX = fromX;
        host.mouseY = fromY;
        board.MouseDown(fromX, fromY, 1);
        board.Update();
        // The middle point keeps the path straight: from 100 298 to 880 270 it is 490 284, still
        // on "way_2". The button stays down at the end, so a test that wants a release calls
        // MouseUp itself.
        MoveTo(board, (fromX + toX) / 2, (fromY + toY) / 2);
        MoveTo(board, toX, toY);
    }
    int TapeSounds() const
    {
        return Played("sounds/levels/level_8_photo_glue/scotch1") +
               Played("sounds/levels/level_8_photo_glue/scotch2") +
               Played("sounds/levels/level_8_photo_glue/scotch3");
    }
};

TEST_F(GluePhotoBoardTest, TearsTapedFromEitherEndInAnyOrderSolveTheBoardWithTheThird)
{
    auto board = MakeBoard();
    EXPECT_THAT(host.story.log, ElementsAre("disable to_photo_glue", "enable table_shut"));
    // Taken before the stroke and used after it: taping hides the torn picture but leaves the
    // object in the board, so the new picture can be compared with it.
    const Vorn::CDrawableObject* way3 = board->Tears()[2].object;
    ASSERT_TRUE(way3);

    Stroke(*board, 870, 520, 500, 710); // way 3 from its end B
    EXPECT_TRUE(board->Tears()[2].done);
    EXPECT_FALSE(board->IsStroking());
    EXPECT_FALSE(way3->IsVisible());
    const Vorn::CDrawableObject* taped = board->FindObject("way_3_completed");
    ASSERT_TRUE(taped);
    EXPECT_EQ(taped->GetPosition().x, way3->GetPosition().x);
    EXPECT_EQ(taped->GetRenderQueue(), 3);
    EXPECT_EQ(Played(kWin), 1);

    board->MouseDown(500, 710, 1);
    EXPECT_FALSE(board->IsStroking()) << "a taped tear is not started again";
    Stroke(*board, 100, 470, 440, 710); // way 1 from end A
    EXPECT_FALSE(board->IsSolved());
    Stroke(*board, 100, 298, 880, 270); // way 2 from end A
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(Played(kWin), 3);
    EXPECT_EQ(Played(kOut), 0);
}

TEST_F(GluePhotoBoardTest, TheStrokeEndsOffTheTearUnlessInsideItsStartEndOrWhenReleased)
{
    auto board = MakeBoard();
    board->MouseDown(300, 400, 1);
    EXPECT_FALSE(board->IsStroking()) << "no end there";
    EXPECT_EQ(Played("sounds/game/game_click"), 1);

    host.mouseX = 110;
    host.mouseY = 330; // way 2's end A, below its picture
    // A drag with the button already down also starts a stroke when it comes onto an end. This
    // point lies inside end A but 30 pixels below the picture, and the update there must not end
    // the stroke.
    board->MouseDrag(110, 330);
    ASSERT_TRUE(board->IsStroking());
    EXPECT_EQ(board->CurrentTear(), 1);
    board->Update();
    MoveTo(*board, 500, 280);
    EXPECT_TRUE(board->IsStroking());
    // At x 500 the start end is far away, so y 320 ends the stroke although y 330 was allowed at
    // the start.
    MoveTo(*board, 500, 320); // off the band
    EXPECT_FALSE(board->IsStroking());
    EXPECT_EQ(Played(kOut), 1);

    Stroke(*board, 100, 298, 500, 280);
    ASSERT_TRUE(board->IsStroking());
    board->MouseUp(500, 280);
    MoveTo(*board, 500, 400);
    EXPECT_FALSE(board->IsStroking());
    EXPECT_EQ(Played(kOut), 1) << "releasing is silent";
    EXPECT_FALSE(board->Tears()[1].done);
}

TEST_F(GluePhotoBoardTest, ATapeSoundFollowsEveryMoveOfMoreThanAHundredPixels)
{
    // 29/30 and 59/60 stand on both sides of the two limits, so a shift by one in either is
    // noticed.
    for (const auto& [value, name] : {std::pair{29, "scotch1"}, std::pair{30, "scotch2"},
                                      std::pair{59, "scotch2"}, std::pair{60, "scotch3"}})
        EXPECT_EQ(CGluePhotoBoard::TapeSound(value),
                  std::string("sounds/levels/level_8_photo_glue/") + name);

    auto board = MakeBoard();
    host.mouseX = 116;
    host.mouseY = 298;
    board->MouseDown(116, 298, 1);
    board->Update();
    MoveTo(*board, 216, 298);
    EXPECT_EQ(TapeSounds(), 0) << "exactly 100 pixels";
    // 150 pixels from the press at 116 but just 50 from the last update, so distance is not
    // counted from update to update. The next move ends 184 from 116 but 34 from 266, which shows
    // that the sound moved the reference.
    MoveTo(*board, 266, 298);
    EXPECT_EQ(TapeSounds(), 1);
    MoveTo(*board, 300, 298);
    EXPECT_EQ(TapeSounds(), 1) << "measured from where the last sound was made";
}

TEST_F(GluePhotoBoardTest, TheWinShowsItsTextThenTapesThePhotoOnTheTable)
{
    auto board = MakeBoard();
    Stroke(*board, 870, 520, 500, 710);
    Stroke(*board, 100, 470, 440, 710);
    Stroke(*board, 100, 298, 880, 270);
    host.story.log.clear();
    EXPECT_NEAR(UpdatesUntilMessage(*board, 200), 150, 1) << "1.5 s of 0.01 s steps";
    EXPECT_EQ(Message(), CGluePhotoBoard::kDoneText);
    Steps(*board, 100);
    EXPECT_TRUE(host.story.log.empty()) << "the text holds the board";
    CloseMessage(*board);
    Steps(*board, 60);
    EXPECT_THAT(host.story.log,
                ElementsAre("remove scotch_tape",
                            "delete images/levels/level_8_attic_table/photo_on_table",
                            "place images/levels/level_8_attic_table/photo_with_scotch",
                            "switch data/levels/level_8_attic_table/level_8_attic_table.xml"));
}

TEST_F(GluePhotoBoardTest, SkipAfterTheWaitShowsTheTextAndLeavesInOneUpdate)
{
    auto board = MakeBoard();
    board->ButtonReleased(CGluePhotoBoard::kSkipButton);
    // 11999 updates of 0.01 s make 119.99 s, so both presses come too early; the single update
    // further down completes the wait.
    Steps(*board, 11999);
    board->ButtonReleased(CGluePhotoBoard::kSkipButton);
    EXPECT_FALSE(board->IsSolved()) << "locked for 120 s";
    board->Update();
    board->ButtonReleased(CGluePhotoBoard::kSkipButton);
    EXPECT_TRUE(board->IsSolved());
    host.story.log.clear();
    board->Update();
    EXPECT_EQ(Message(), CGluePhotoBoard::kDoneText);
    ASSERT_FALSE(host.story.log.empty());
    // Unlike a win by taping, a skip does not wait for the text to be closed.
    EXPECT_EQ(host.story.log.back(),
              "switch data/levels/level_8_attic_table/level_8_attic_table.xml");
}

TEST_F(GluePhotoBoardTest, AMissingTearNeedsNoTape)
{
    // Written before the board is made, since the tears are looked up then. The two tears without
    // a picture count as done from the start, which leaves one stroke to win.
    data.Write(kGluePhotoBackground, "<b><Object image='images/glue/way_2' pos='96 256'/></b>");
    auto board = MakeBoard();
    EXPECT_TRUE(board->Tears()[0].done);
    EXPECT_TRUE(board->Tears()[2].done);
    Stroke(*board, 100, 298, 880, 270);
    EXPECT_TRUE(board->IsSolved());
}

} // namespace
