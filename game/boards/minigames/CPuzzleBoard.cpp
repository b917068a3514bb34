/*
 * Runs a photo puzzle as a mini-game board, passing mouse input and drawing on to a PhotoPuzzle
 * that holds the pieces. Update waits until the puzzle reports itself solved, then steps the
 * frame's win sequence and finally runs the story actions. Skip and the developer key only solve
 * the puzzle, so their wins take the same path. The finished flag separates a solved puzzle from
 * one whose story part has already run.
 */
#include "game/boards/minigames/CPuzzleBoard.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/LevelFile.h"
#include "game/boards/minigames/PhotoPuzzle.h"
#include "game/story/MiniGameWins.h"
#include "game/story/PlacedObjectRecord.h"
#include "game/story/StoryServices.h"

#include <optional>

namespace Vorn
{

namespace
{

constexpr MiniGameLayout kPuzzleLayout{CPuzzleBoard::kRulesText,
                                       CPuzzleBoard::kSkipButton,
                                       917,
                                       690,
                                       CPuzzleBoard::kHintButton,
                                       911,
                                       620};
constexpr float kPhotoX = 120;
constexpr float kPhotoY = 171;
constexpr int kPhotoLayer = 5;

} // namespace

CPuzzleBoard::CPuzzleBoard(const std::string& levelPath,
                           const std::vector<std::string>& playingSounds)
    : CMiniGameBoard(levelPath, playingSounds, kPuzzleLayout)
{
    const std::optional<LevelFile> level = LevelFile::Read(levelPath);
    if (level)
    {
        ReadBackgroundObjects(level->background);
        ReadTransferZones(level->transfertZones);
    }
    // Without a puzzle file the board has no pieces and ends as solved.
    puzzle = std::make_unique<PhotoPuzzle>(level ? level->puzzles : std::string(), ObjectBudget());
    ApplyProfileState();
    // The puzzle must exist before the remembered words can be placed; the list is empty unless
    // this level is the one being started again.
    puzzle->Place(TakeRememberedPlaced());
}

CPuzzleBoard::~CPuzzleBoard() = default;

void CPuzzleBoard::Update()
{
    // The frame's timers are stepped before the solved check, so they also run while the puzzle is
    // still unsolved.
    if (!StepBoardAndFrame(finished) || !puzzle->IsSolved())
        return;
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        RunStoryActions();
}

std::vector<std::string> CPuzzleBoard::PlacedPieces() const
{
    return puzzle->Placed();
}

bool CPuzzleBoard::WinPending() const
{
    return !finished && puzzle->IsSolved();
}

void CPuzzleBoard::CompleteWin()
{
    RunStoryActions();
}

void CPuzzleBoard::RunStoryActions()
{
    // Set first: from here WinPending is false, so KeepAtEnd cannot run the win a second time, and
    // Update stops stepping the win sequence.
    finished = true;
    StoryServices& story = Host().Story();
    story.RemoveItem("pieces_of_photo");
    story.AddLevelObject(
        PlacedObjectRecord{kAtticTableLevel, kPhotoOnTable, kPhotoX, kPhotoY, kPhotoLayer});
    MiniGameWins::Apply(GetLevelPath(), story);
    story.AddNote("", kNote);
    story.ChangeLevel(kAtticTableLevel);
}

void CPuzzleBoard::Draw(Graphics& graphics)
{
    // The order sets what covers what: the pieces lie over the board, and the skip plate over the
    // pieces.
    CBaseBoard::Draw(graphics);
    puzzle->Draw(graphics);
    frame.DrawSkipPlate(graphics);
}

void CPuzzleBoard::DrawOverlay(Graphics& graphics)
{
    CBaseBoard::DrawOverlay(graphics);
    frame.DrawSkipProgress(graphics);
}

void CPuzzleBoard::DeveloperWin()
{
    puzzle->Solve();
}

void CPuzzleBoard::MouseMove(int32_t x, int32_t y)
{
    puzzle->MouseMove(x, y);
}

void CPuzzleBoard::MouseDrag(int32_t x, int32_t y)
{
    // Handled just like a plain move, so the puzzle gets the pointer's position whether or not a
    // button is held down.
    puzzle->MouseMove(x, y);
}

void CPuzzleBoard::MouseDown(int32_t x, int32_t y, int /*clickCount*/)
{
    // The frame's boxes are passed along with the click, and a true result is shown as a miss at
    // that spot. The click count is ignored, so right and double clicks are treated like single
    // ones.
    if (puzzle->MouseDown(x, y, frame.DrawnBoxes()))
        ShowMiss(x, y);
}

void CPuzzleBoard::SetPaused(bool pause)
{
    CBaseBoard::SetPaused(pause);
    // Pausing drops the piece, while resuming leaves the puzzle as it is. The pointer is null
    // until the constructor has made the puzzle.
    if (pause && puzzle)
        puzzle->DropPiece(frame.DrawnBoxes());
}

void CPuzzleBoard::Skip()
{
    puzzle->Solve();
}

} // namespace Vorn
