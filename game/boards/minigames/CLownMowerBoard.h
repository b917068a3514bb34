#pragma once

#include "framework/core/Rect.h"
#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/dialogs/MowerCell.h"
#include "game/services/GameMath.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class XmlNode;

// Mowing the lawn: the mower is steered with four arrow buttons around it and drives straight,
// a cell per half second, until the way ahead is blocked, a side way opens or it finds a
// canister. Each cell costs a unit of fuel; out of fuel, the lawn starts again. Every free cell
// mown wins.
class CLownMowerBoard : public CMiniGameBoard
{
public:
    static constexpr int kUpButton = 2;
    static constexpr int kDownButton = 3;
    static constexpr int kLeftButton = 4;
    static constexpr int kRightButton = 5;
    static constexpr int kSkipButton = 6;
    static constexpr int kHintButton = 7;
    static constexpr int kRulesText = 5506;
    static constexpr int kDoneText = 4961;
    static constexpr int kOutOfFuelText = 1690;
    static constexpr int kFuelText = 1691;
    // The fuel label stands right of the lawn, under the title, off every moving piece.
    static constexpr int kFuelLabelX = 790;
    static constexpr int kFuelLabelY = 84;
    static constexpr int kNote = 6018;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 8;
    static constexpr int kCellSize = 96;
    static constexpr float kStepTime = 0.5f;
    static constexpr int kStartFuel = 4;
    static constexpr float kVolumeStep = 0.04f;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr float kSkipTime = 5.0f;
    static constexpr const char* kFolder = "images/levels/level_10_lawn_mower_in_action/";
    static constexpr const char* kSoundFolder = "sounds/levels/level_10_lawn_mower_in_action/";
    // The pictures of the grass once mown and of the mower, which the board turns the way it
    // drives.
    static constexpr const char* kMownGrassPicture =
        "images/levels/level_10_lawn_mower_in_action/grass_2";
    static constexpr const char* kMowerPicture =
        "images/levels/level_10_lawn_mower_in_action/lawn_mower";

    CLownMowerBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CLownMowerBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    // The mower is steered by its buttons only: a click anywhere else is marked as a miss.
    void MouseDown(int32_t x, int32_t y, int clickCount) override;
    void DrawQueueHook(Graphics& graphics, int renderQueue) override;
    void DrawOverlay(Graphics& graphics) override;

    // Null outside the lawn.
    const MowerCell* Cell(int x, int y) const;
    int MowerX() const { return mowerX; }
    int MowerY() const { return mowerY; }
    int Fuel() const { return fuel; }
    const std::string& Direction() const { return direction; }
    bool IsSolved() const { return solved; }
    float IdleVolume() const { return idleVolume; }
    float RunningVolume() const { return runningVolume; }
    // The direction button of that id (made with the board).
    ButtonWidget* DirectionButton(int id) const;

    // The lawn a level file's root gives: every cell, column by column, with its "Locked"
    // and "Fuel" lists applied (all free grass without a root).
    static std::vector<MowerCell> ReadLawn(const XmlNode* root);
    // Where the direction button of that id (w x h) stands for the mower on that cell: in the
    // neighbouring cell the button drives to, against the edge it shares with the mower's.
    static Rect ButtonPlace(int id, int mowerX, int mowerY, int w, int h);
    // The direction buttons: id, the way each drives (in columns and rows) and its picture.
    struct Way
    {
        int id;
        int dx, dy;
        std::string picture;
    };
    static std::vector<Way> Ways();
    // The picture of a canister holding that much fuel.
    static std::string CanisterPicture(int count);

    // Paths the code names (for the data lint).
    static std::vector<std::string> PicturePaths();
    static std::vector<std::string> SoundPaths();

protected:
    bool WinPending() const override { return solved && !finished; }
    void CompleteWin() override { RunStoryActions(); }
    void Skip() override;
    bool OwnButtonReleased(int id) override;
    // Where the mower stands, its fuel, the cells mown and the canisters taken ("mower x y",
    // "fuel n", "mown x y", "taken x y"); none on a lawn as it starts or out of fuel.
    std::vector<std::string> PlacedPieces() const override;

private:
    MowerCell* FindCell(int x, int y);
    bool IsFreeCell(int x, int y) const;
    void BuildLawn();
    // The lawn goes on from PlacedPieces' words (words that do not fit it are left out).
    void MowAgain(const std::vector<std::string>& words);
    void MakeDirectionButtons();
    void PlaceButtons();
    void HideButtons();
    void StartDriving(const std::string& newDirection);
    void CrossFadeMotor();
    bool EveryFreeCellMown() const;
    void Drive();
    void StepOneCell();
    void Restart();
    void StepWinSequence();
    // The note's flag and the way on.
    void RunStoryActions();
    // The movement offset of the current cell step, in pixels.
    FloatPoint MoveOffset() const;
    void DrawMower(Graphics& graphics);
    void DrawFuelLabel(Graphics& graphics);

    std::vector<MowerCell> cells;
    // The lawn as its level file gives it.
    std::vector<MowerCell> startLawn;
    int mowerX = 0;
    int mowerY = 0;
    std::string direction;
    float moveTimer = 0;
    int fuel = kStartFuel;
    float angle = 0;
    float idleVolume = 0;
    float runningVolume = 0;
    bool solved = false;
    bool finished = false;
    // Up, down, left, right.
    std::array<std::unique_ptr<ButtonWidget>, 4> directionButtons;
};

} // namespace Vorn
