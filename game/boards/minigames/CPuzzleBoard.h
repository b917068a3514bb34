#pragma once

#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/story/LevelNames.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class PhotoPuzzle;

// The torn photo of the attic: pieces are picked up with a click, carried and put down with
// the next click, snapping into place when near enough. When all are in place the assembled
// photo goes onto the attic table and the board returns there.
class CPuzzleBoard : public CMiniGameBoard
{
public:
    static constexpr int kHintButton = 2;
    static constexpr int kSkipButton = 3;
    static constexpr int kRulesText = 5507;
    static constexpr int kDoneText = 4962;
    static constexpr int kNote = 6009;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr const char* kAtticTableLevel = LevelNames::kAtticTable;
    static constexpr const char* kPhotoOnTable = "images/levels/level_8_attic_table/photo_on_table";

    CPuzzleBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CPuzzleBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;
    // Pausing puts a held piece down.
    void SetPaused(bool pause) override;

    PhotoPuzzle& Puzzle() { return *puzzle; }

protected:
    bool WinPending() const override;
    // The pieces in place.
    std::vector<std::string> PlacedPieces() const override;
    void CompleteWin() override;
    void Skip() override;
    void DeveloperWin() override;

private:
    // The photo onto the attic table and the way back there.
    void RunStoryActions();

    std::unique_ptr<PhotoPuzzle> puzzle;
    bool finished = false;
};

} // namespace Vorn
