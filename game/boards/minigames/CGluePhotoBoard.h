#pragma once

#include "framework/core/Rect.h"
#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/boards/minigames/TapeTear.h"
#include "game/story/LevelNames.h"

#include <string>
#include <vector>

namespace Vorn
{

// The torn photo mended with sticky tape: each of the three tears is taped by pressing on
// one of its ends and dragging along it to the other end without leaving it. When all are
// taped the taped photo replaces the torn one on the attic table.
class CGluePhotoBoard : public CMiniGameBoard
{
public:
    static constexpr int kHintButton = 2;
    static constexpr int kSkipButton = 3;
    static constexpr int kRulesText = 5504;
    static constexpr int kDoneText = 4956;
    static constexpr float kDoneTextTime = 1.5f;
    static constexpr float kFinishTime = 2.0f;
    static constexpr float kSkipTime = 5.0f;
    static constexpr int kEndSize = 40;
    // The tape sounds follow the mouse every this many pixels.
    static constexpr float kSoundDistance = 100;
    static constexpr const char* kSoundFolder = "sounds/levels/level_8_photo_glue/";
    static constexpr const char* kAtticTableLevel = LevelNames::kAtticTable;
    static constexpr const char* kTornPhoto = "images/levels/level_8_attic_table/photo_on_table";
    static constexpr const char* kTapedPhoto =
        "images/levels/level_8_attic_table/photo_with_scotch";

    CGluePhotoBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CGluePhotoBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;
    void MouseDrag(int32_t x, int32_t y) override;
    void MouseUp(int32_t x, int32_t y) override;

    // The sounds the board names (for the data check).
    static std::vector<std::string> SoundPaths();
    // The tape sound for a random value below 100.
    static std::string TapeSound(int value);

    const std::vector<TapeTear>& Tears() const { return tears; }
    bool IsStroking() const { return stroking; }
    int CurrentTear() const { return currentTear; }
    bool IsSolved() const { return solved; }

protected:
    bool WinPending() const override { return solved && !finished; }
    void CompleteWin() override { RunStoryActions(); }
    void Skip() override;
    // The taped tears, by their objects' names.
    std::vector<std::string> PlacedPieces() const override;

private:
    void FindTears();
    // The tears named so are taped again, without a sound.
    void TapeAgain(const std::vector<std::string>& names);
    void TryStartStroke(int x, int y);
    // The stroke with the mouse at (mx, my): taped on the target end, ended off the tear.
    void StepStroke(int mx, int my);
    void Tape(TapeTear& tear);
    // The tear shows its tape.
    void Cover(TapeTear& tear);
    void UpdateSolved();
    void DrawTapeSoFar(Graphics& graphics);
    void RunStoryActions();
    void PlaySound(const std::string& path);

    std::vector<TapeTear> tears;
    bool stroking = false;
    Rect startEnd;
    Rect targetEnd;
    int currentTear = -1;
    float soundX = 0, soundY = 0;
    bool solved = false;
    bool finished = false;
};

} // namespace Vorn
