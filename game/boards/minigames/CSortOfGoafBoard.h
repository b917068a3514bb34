#pragma once

#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/story/LevelNames.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class Image;

// The stones blocking the underground way: twelve stones lie in a heap and their outlines are
// dealt four at a time into the bottom panel. A stone picked up with a click follows the mouse
// and is put down with the next click: onto its own outline both fade away, anywhere else it
// goes back to the heap. When the last outline is matched the way is clear.
class CSortOfGoafBoard : public CMiniGameBoard
{
public:
    static constexpr int kMenuButton = 1;
    static constexpr int kSkipButton = 2;
    static constexpr int kHintButton = 3;
    static constexpr int kRulesText = 5509;
    static constexpr int kDoneText = 4965;
    // Why a stone put down goes back to the heap: it lies on another stone's outline, its own
    // outline is not dealt yet, or it lies on no outline.
    static constexpr int kOtherOutlineText = 5522;
    static constexpr int kNotDealtText = 5523;
    static constexpr int kOffOutlineText = 5524;
    // A press that picks a stone up and is released this far away puts it down there (a drag);
    // nearer, the stone stays held until the next click.
    static constexpr float kDragDistance = 8;
    static constexpr int kStoneCount = 12;
    static constexpr float kFirstContourX = 237;
    static constexpr float kContourPitch = 183;
    static constexpr float kLastContourX = 786;
    static constexpr float kContourY = 718;
    static constexpr float kFadeRate = 0.025f;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr float kSkipTime = 3.5f;
    static constexpr float kDeveloperTime = 10.0f;
    static constexpr const char* kContourFolder = "images/levels/level_21_blockage_way/";
    static constexpr const char* kBlockedWayLevel = LevelNames::kBlockageWay;
    static constexpr const char* kGameClick = "sounds/game/game_click";
    static constexpr const char* kStoneRight = "sounds/levels/level_21_sort_of_goaf/stone_right";

    CSortOfGoafBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CSortOfGoafBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;
    using CMiniGameBoard::MouseUp;
    void MouseUp(int32_t x, int32_t y, int buttonNum, int clickCount) override;

    // The outlines dealt and not yet matched, left to right.
    const std::vector<std::string>& PanelContours() const { return panel; }
    CDrawableObject* HeldStone() const { return held; }
    bool IsSolved() const { return solved; }

    static bool IsStone(const CDrawableObject& object);
    // What the board names, for the data check.
    static std::vector<std::string> PicturePaths();
    static std::vector<std::string> SoundPaths();

protected:
    bool WinPending() const override { return solved && !finished; }
    void CompleteWin() override { RunStoryActions(); }
    void Skip() override;
    void DeveloperWin() override;
    bool OwnButtonReleased(int id) override;
    void PickUp(float x, float y) override;
    void PutDown(float x, float y) override;
    void ReturnHeld() override;
    // The stones sorted, by name.
    std::vector<std::string> PlacedPieces() const override { return sorted; }

private:
    // Deals up to four outlines from the pool; false when the pool was already empty.
    bool Deal();
    // The outline leaves the panel: an empty panel is dealt anew, or the game is won.
    void TakeOffPanel(const std::string& contour);
    // The stones named so are sorted again at once, deal by deal.
    void SortAgain(const std::vector<std::string>& stones);
    // The panel outline the held stone lies on when it is the stone's own, else null.
    CDrawableObject* MatchingContour() const;
    // Why the held stone, not on its own outline, goes back (a text id).
    int RefusalText() const;
    void RunStoryActions();
    void DrawPanel(Graphics& graphics);

    std::unique_ptr<ButtonWidget> menuButton;
    std::vector<std::string> pool;
    std::vector<std::string> panel;
    std::vector<CDrawableObject*> fading;
    std::vector<std::string> sorted;
    bool solved = false;
    bool finished = false;
    // The held stone was picked up by the press still down, at that point.
    bool pressHolds = false;
    FloatPoint pressPoint;
    Image* bookCorner = nullptr;
    Image* listPanel = nullptr;
    Image* helpCorner = nullptr;
};

} // namespace Vorn
