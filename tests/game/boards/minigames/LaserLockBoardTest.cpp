#include "tests/framework/graphics/RecordingImage.h"
#include "tests/game/boards/minigames/MiniGameFixture.h"

#include "framework/graphics/Graphics.h"
#include "game/app/BoardFactory.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/CLaserLockBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace
{

using testing::ElementsAre;
using Vorn::CLaserLockBoard;

constexpr const char* kLaserLockLevel =
    "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml";
constexpr const char* kLaserLockBackground =
    "data/levels/level_18_laser_barrier_game/background.xml";
constexpr const char* kLaserLockClick = "play sounds/game/game_click";
constexpr const char* kChange = "play sounds/levels/level_18_laser_barrier_game/laser_change";

// The cell point of a grid cell.
struct Point
{
    int x, y;
};
Point CellPoint(int column, int row)
{
    return {static_cast<int>(89 + 191 * column + (row % 2 ? 94.25f : 0)),
            static_cast<int>(69 + 81.5f * row)};
}
constexpr Point kParking[] = {{965, 150}, {965, 250}, {965, 350}, {965, 450}};
constexpr std::pair<const char*, int> kPlaceSizes[] = {
    {"place", 10}, {"place_blocked", 12}, {"place_target", 14}};
constexpr std::pair<int, int> kLocked[] = {{1, 1}, {1, 4}, {2, 3}, {3, 4}, {2, 6}, {2, 5}};

// 20 x 20 mirrors; a level with four 20 x 20 lamps over the lamp points and the propeller.
class LaserLockBoardTest : public VornTest::MiniGameFixture
{
protected:
    LaserLockBoardTest() : MiniGameFixture("laser_lock_board")
    {
        for (const char* name : {"mirror_vertical", "mirror_horizontal", "propeller_blade"})
            Picture(std::string(CLaserLockBoard::kFolder) + name, 20, 20);
        // The places, told apart by their sizes.
        for (const auto& [name, size] : kPlaceSizes)
            Picture(std::string(CLaserLockBoard::kFolder) + name, size, size);
        Picture("images/test/lamp", 20, 20);
        std::string objects = "<b><Object image='images/levels/level_18_laser_barrier_game/"
                              "propeller_blade' pos='555 467'/>";
        for (const Point lamp :
             {Point{375, 477}, Point{664, 546}, Point{756, 308}, Point{572, 157}})
            objects += "<Object image='images/test/lamp' pos='" + std::to_string(lamp.x - 10) +
                       " " + std::to_string(lamp.y - 10) + "' render_queue='2'/>";
        data.Write(kLaserLockBackground, objects + "</b>");
    }

    std::unique_ptr<CLaserLockBoard> MakeBoard(bool withObjects = true)
    {
        data.Write(kLaserLockLevel,
                   std::string("<level next_level='data/levels/next.xml'") +
                       (withObjects ? " background='" + std::string(kLaserLockBackground) + "'"
                                    : std::string()) +
                       "/>");
        std::unique_ptr<Vorn::CBaseBoard> made =
            Vorn::BoardFactory::Make(Vorn::LevelType::LaserLock, kLaserLockLevel, {});
        auto* board = dynamic_cast<CLaserLockBoard*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the laser lock board for its level type";
        made.release();
        host.board = board;
        Steps(*board, 41);
        CloseMessage(*board);
        return std::unique_ptr<CLaserLockBoard>(board);
    }
    static std::vector<std::pair<int, int>> Path(const CLaserLockBoard& board)
    {
        std::vector<std::pair<int, int>> cells;
        for (const Vorn::LaserCell* cell : board.BeamPath())
            cells.emplace_back(cell->column, cell->row);
        return cells;
    }
    // Picks up at one point, carries the mouse to the other and clicks there.
    void Carry(CLaserLockBoard& board, Point from, Point to)
    {
        board.MouseDown(from.x, from.y, 1);
        host.mouseX = to.x;
        host.mouseY = to.y;
        board.Update();
        board.MouseDown(to.x, to.y, 1);
    }
    // The centres of the pictures of that size the board drew (its draw and its overlay).
    static std::set<std::pair<int, int>> DrawnCentres(CLaserLockBoard& board, int size)
    {
        Vorn::RecordingImage screen(1024, 768);
        Vorn::Graphics graphics(&screen);
        board.Draw(graphics);
        board.DrawOverlay(graphics);
        std::set<std::pair<int, int>> centres;
        for (const Vorn::RecordingImage::Call& call : screen.calls)
            if (call.name == "float" && call.source.width == size)
                centres.emplace(static_cast<int>(call.x) + size / 2,
                                static_cast<int>(call.y) + size / 2);
        return centres;
    }
    // Picks a mirror up and carries the mouse there, without putting it down.
    void Hold(CLaserLockBoard& board, Point from, Point to)
    {
        board.MouseDown(from.x, from.y, 1);
        host.mouseX = to.x;
        host.mouseY = to.y;
        board.Update();
    }
    void Solve(CLaserLockBoard& board)
    {
        Carry(board, kParking[0], CellPoint(2, 4));
        Carry(board, kParking[1], CellPoint(2, 8));
        Carry(board, kParking[2], CellPoint(1, 6));
        Carry(board, kParking[3], CellPoint(4, 4));
    }
};

TEST_F(LaserLockBoardTest, TheBeamStartsIntoThePropellerWhichSpinsUp)
{
    auto board = MakeBoard();
    EXPECT_THAT(Path(*board), ElementsAre(std::pair(0, 0), std::pair(0, 1), std::pair(1, 2),
                                          std::pair(1, 3), std::pair(2, 4), std::pair(2, 5)));
    EXPECT_EQ(board->NextCell(*board->FindCell(-1, -1), CLaserLockBoard::Way::LeftUp), nullptr);
    EXPECT_EQ(board->FindCell(4, 1), nullptr) << "odd rows have four cells";
    Steps(*board, 100);
    EXPECT_NEAR(board->PropellerLevel(), 141 * 0.003f, 1e-4) << "lit from the first update";
    EXPECT_EQ(Played("sounds/levels/level_18_laser_barrier_game/lamp_1_on"), 1);
    for (const auto& lamp : board->Lamps())
        EXPECT_EQ(lamp.level, 0);
}

TEST_F(LaserLockBoardTest, TheMirrorSolutionLightsTheFourLampsAndOpensTheLock)
{
    auto board = MakeBoard();
    Solve(*board);
    EXPECT_EQ(board->HeldMirror(), nullptr);
    for (const auto& lamp : board->Lamps())
        EXPECT_TRUE(board->IsLit(lamp.column, lamp.row)) << lamp.column << " " << lamp.row;
    EXPECT_FALSE(board->IsLit(2, 5));
    Steps(*board, 96);
    EXPECT_FALSE(board->IsSolved()) << "the lamps need about a second to reach full";
    Steps(*board, 10);
    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(Played("sounds/levels/level_18_laser_barrier_game/power_off"), 1);
    board->MouseDown(kParking[0].x, kParking[0].y, 1);
    EXPECT_EQ(board->HeldMirror(), nullptr) << "nothing is carried once solved";
    host.story.log.clear();
    Steps(*board, 100);
    EXPECT_EQ(Message(), CLaserLockBoard::kDoneText);
    CloseMessage(*board);
    Steps(*board, 100);
    EXPECT_THAT(host.story.log, ElementsAre("note 6024", "flag laser_rays_disabled=yes",
                                            "switch data/levels/next.xml"));
}

TEST_F(LaserLockBoardTest, DropsGoIntoNearFreeCellsBackToTheOriginOrSwapWithAMirror)
{
    auto board = MakeBoard();
    Vorn::CDrawableObject& first = *board->Mirrors()[0];
    const Point cell = CellPoint(0, 4);

    host.sounds.log.clear();
    Carry(*board, kParking[0], {cell.x + 30, cell.y + 20});
    EXPECT_EQ(first.GetPosition().x, cell.x) << "within 40 pixels: into the cell";
    EXPECT_THAT(host.sounds.log, ElementsAre(kLaserLockClick, kLaserLockClick))
        << "the beam does not pass there";

    EXPECT_FALSE(board->GetMissMark().Showing());
    Carry(*board, cell, {cell.x + 60, cell.y});
    EXPECT_EQ(first.GetPosition().x, cell.x) << "far from any cell: back where it came from";
    EXPECT_TRUE(board->GetMissMark().Showing()) << "the refused drop is marked and says why";
    EXPECT_EQ(board->GetMissMark().X(), cell.x + 60);
    EXPECT_EQ(board->GetMissMark().Reason(), L"text 5521");

    // Onto the occupied cell: the second mirror is carried on, and a right click puts it where
    // the first came from.
    Vorn::CDrawableObject& second = *board->Mirrors()[1];
    Carry(*board, kParking[1], cell);
    EXPECT_EQ(board->HeldMirror(), &first);
    EXPECT_EQ(second.GetPosition().x, cell.x);
    board->MouseDown(0, 0, -1);
    EXPECT_EQ(board->HeldMirror(), nullptr);
    EXPECT_EQ(std::make_pair(first.GetPosition().x, first.GetPosition().y),
              std::make_pair(float(kParking[1].x), float(kParking[1].y)));

    host.sounds.log.clear();
    Carry(*board, kParking[2], CellPoint(2, 4));
    EXPECT_THAT(host.sounds.log, ElementsAre(kLaserLockClick, kChange)) << "the beam turns";
}

// What the player sees is what the board takes: a ring on every place a mirror can go, a
// block on every place none can, and, while a mirror is carried, the bright ring round the
// place it goes into; a drop with no place says why.
TEST_F(LaserLockBoardTest, TheGridShowsItsPlacesAndWhereACarriedMirrorGoes)
{
    auto board = MakeBoard();
    std::set<std::pair<int, int>> free, locked;
    for (const Vorn::LaserCell& cell : board->Cells())
        if (cell.column >= 0 && cell.y < 768)
            (cell.locked ? locked : free)
                .emplace(static_cast<int>(cell.x), static_cast<int>(cell.y));
    EXPECT_EQ(free.size(), 35u) << "row 9 lies below the screen";
    std::set<std::pair<int, int>> expectedLocked;
    for (const auto& [column, row] : kLocked)
        expectedLocked.emplace(CellPoint(column, row).x, CellPoint(column, row).y);
    EXPECT_EQ(locked, expectedLocked);
    EXPECT_EQ(DrawnCentres(*board, 10), free);
    EXPECT_EQ(DrawnCentres(*board, 12), locked);
    EXPECT_TRUE(DrawnCentres(*board, 14).empty()) << "nothing carried, no target";

    struct Case
    {
        Point to;       // where the mouse carries the mirror (grabbed at its centre)
        Point target;   // the ring drawn and where the mirror lands; 0 0: none, it goes back
        int reasonText; // what the refusal says
    };
    const Point near24 = CellPoint(2, 4), blocked = CellPoint(1, 1), row9 = CellPoint(1, 9);
    const Case cases[] = {
        {{near24.x + 25, near24.y + 20}, near24, 0},
        {{965, 270}, kParking[1], 0}, // a parked mirror stands there: a swap
        {blocked, {0, 0}, CLaserLockBoard::kBlockedPlaceText},
        {{700, 20}, {0, 0}, CLaserLockBoard::kNoPlaceText},
        // Row 9 is 802 down, below the screen: a mirror there would be lost.
        {{row9.x, 767}, {0, 0}, CLaserLockBoard::kNoPlaceText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        Hold(*board, kParking[0], c.to);
        const CLaserLockBoard::Drop drop = board->DropHere();
        const std::set<std::pair<int, int>> target = DrawnCentres(*board, 14);
        EXPECT_EQ(drop.reasonText, c.reasonText);
        if (c.target.x == 0)
            EXPECT_TRUE(target.empty());
        else
            EXPECT_THAT(target, ElementsAre(std::pair(c.target.x, c.target.y)));
        Vorn::CDrawableObject* carried = board->HeldMirror();
        board->MouseDown(c.to.x, c.to.y, 1);
        const Point landed = c.target.x == 0 ? kParking[0] : c.target;
        EXPECT_EQ(static_cast<int>(carried->GetPosition().x), landed.x);
        EXPECT_EQ(static_cast<int>(carried->GetPosition().y), landed.y);
        EXPECT_EQ(board->GetMissMark().Showing(), c.reasonText != 0);
        if (c.reasonText)
        {
            EXPECT_EQ(board->GetMissMark().Reason(), L"text " + std::to_wstring(c.reasonText));
        }
        // Everything back to its parking place, the mark gone.
        if (board->HeldMirror())
            board->MouseDown(0, 0, -1);
        if (c.target.x != 0 && c.target.x != kParking[1].x)
            Carry(*board, c.target, kParking[0]);
        Steps(*board, 300);
    }
    board->MouseDown(500, 700, 1);
    EXPECT_EQ(board->HeldMirror(), nullptr);
    EXPECT_TRUE(board->GetMissMark().Showing()) << "a click on no mirror is marked";
    EXPECT_TRUE(board->GetMissMark().Reason().empty());
}

// The mini-game base passes F1 on to the board's own win; this board has none.
TEST_F(LaserLockBoardTest, TheDeveloperKeyDoesNothingHereEvenInDeveloperMode)
{
    auto board = MakeBoard();
    Vorn::gDeveloperMode = true;
    host.story.log.clear();
    board->KeyDown(Vorn::MiniGameFrame::kDeveloperKey);
    Steps(*board, 300);
    EXPECT_FALSE(board->IsSolved());
    EXPECT_TRUE(host.story.log.empty());
}

TEST_F(LaserLockBoardTest, WithoutLampsOrPropellerTheBoardStillPlaysAndSkips)
{
    auto board = MakeBoard(false);
    Solve(*board);
    Steps(*board, 200);
    EXPECT_TRUE(board->IsSolved());

    auto other = MakeBoard(false);
    for (int i = 0; i < 12000 && !other->Frame().SkipUnlocked(); ++i)
        other->Update();
    host.story.log.clear();
    other->ButtonReleased(CLaserLockBoard::kSkipButton);
    other->Update();
    EXPECT_EQ(Message(), CLaserLockBoard::kDoneText);
    EXPECT_THAT(host.story.log, ElementsAre("note 6024", "flag laser_rays_disabled=yes",
                                            "switch data/levels/next.xml"));
}

// The mirrors set in the grid are remembered as words that a board started again at the level
// reads back, a carried one where it was taken from; words that are not the board's (a mirror
// or cell that is not there, a locked cell, the row below the screen, two mirrors in one cell)
// leave every mirror parked.
TEST_F(LaserLockBoardTest, PlacedMirrorsComeBackWhenTheLevelIsStartedAgain)
{
    const auto places = [](const CLaserLockBoard& board)
    {
        std::vector<std::pair<float, float>> at;
        for (const Vorn::CDrawableObject* mirror : board.Mirrors())
            at.emplace_back(mirror->GetPosition().x, mirror->GetPosition().y);
        return at;
    };
    std::vector<std::pair<float, float>> placed;
    {
        auto board = MakeBoard();
        Carry(*board, kParking[0], CellPoint(2, 4));
        Carry(*board, kParking[1], CellPoint(0, 2));
        Carry(*board, kParking[2], CellPoint(0, 2)); // a swap: the second is carried on
        host.mouseX = 500;
        host.mouseY = 500;
        board->Update();
        ASSERT_EQ(board->HeldMirror(), board->Mirrors()[1]);
        placed = places(*board);
        placed[1] = {float(kParking[2].x), float(kParking[2].y)};
        board->RememberLevel();
    }
    auto again = MakeBoard();
    EXPECT_EQ(places(*again), placed);

    std::vector<std::pair<float, float>> parked;
    for (const Point at : kParking)
        parked.emplace_back(float(at.x), float(at.y));
    // Cells are listed column by column, ten rows each: 11 is (1, 1), locked; 9 is (0, 9).
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"0 11"}, {"0 9"}, {"4 2"}, {"0 99"}, {"0 -1"}, {"0 2 1"}, {"zero 2"}, {"0 2", "1 2"}})
    {
        Vorn::gAutoStartLevel = kLaserLockLevel;
        Vorn::gRememberedPlaced = words;
        EXPECT_EQ(places(*MakeBoard()), parked) << words.front();
    }
}

} // namespace
