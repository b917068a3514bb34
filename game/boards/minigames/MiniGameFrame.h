#pragma once

#include "framework/core/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonListener;
class ButtonWidget;
class CBaseBoard;
class Graphics;
class WidgetManager;

// Where a mini-game puts its frame: the rules text and the skip and hint buttons.
struct MiniGameLayout
{
    int rulesText;
    int skipId;
    int skipX, skipY;
    int hintId;
    int hintX, hintY;
};

// What every mini-game board repeats around its own rules: the rules text shown once shortly
// after the start and on the hint button, the skip button that unlocks after a waiting time
// (its image filling up meanwhile), and the completion timer of the win sequence. The board
// owns one and calls its steps in its own order.
class MiniGameFrame
{
public:
    static constexpr float kStep = 0.01f;
    static constexpr float kRulesDelay = 0.4f;
    static constexpr float kSkipWaitingTime = 120.0f;
    static constexpr uint32_t kDeveloperKey = 112; // F1
    static constexpr const char* kImageFolder = "images/levels/level_18_laser_barrier_game/";
    // What a press on the locked skip button says beside its miss mark.
    static constexpr int kChargingText = 223;
    // The skip button's charge bar lies this far below it, this high, as wide as the button.
    static constexpr int kChargeGap = 2;
    static constexpr int kChargeHeight = 5;

    explicit MiniGameFrame(const MiniGameLayout& layout);
    // Every picture of the frame.
    static std::vector<std::string> PicturePaths();
    ~MiniGameFrame();
    MiniGameFrame(const MiniGameFrame&) = delete;
    MiniGameFrame& operator=(const MiniGameFrame&) = delete;

    // Makes the two buttons (the skip button disabled: a press on it shows the board's miss mark
    // saying it charges) and adds them to the manager.
    void AddButtons(WidgetManager* manager, CBaseBoard& board);
    void RemoveButtons(WidgetManager* manager);

    // Whether the board's own step may run: the window is active and no dialog pauses it.
    static bool Running(const CBaseBoard& board);
    // The rules text once the delay has passed, then the skip wait.
    void StepTimers(CBaseBoard& board);
    // The two halves of StepTimers, for boards that run them apart.
    void StepRules(CBaseBoard& board);
    void StepSkipWait();
    // The hint button: the rules text now (and never again on its own).
    void ShowRules(CBaseBoard& board);
    bool IsSkipId(int id) const { return id == layout.skipId; }
    bool IsHintId(int id) const { return id == layout.hintId; }
    // The skip button can be pressed: its wait is over and the game is not won yet.
    bool SkipUnlocked() const { return skipWait <= 0 && !won; }
    // A released frame button: the hint button shows the rules; true for the skip button once
    // it has unlocked (the board then skips).
    bool SkipReleased(CBaseBoard& board, int id);
    bool RulesShown() const { return rulesShown; }
    float RulesTimer() const { return rulesTimer; }

    // The win sequence's clock.
    float completionTimer = 0;
    bool doneTextShown = false;
    // Adds a step to the completion timer (the game is won: the skip ends) and tells whether it
    // passed the time.
    bool Advance(float time);
    // Shows the text once the timer is above the time (once).
    void ShowDoneTextAfter(CBaseBoard& board, float time, int textId);
    // One step of the win sequence: Advance, then the done text once its time has passed;
    // true once the finish time has passed.
    bool StepWin(CBaseBoard& board, float finishTime, float doneTextTime, int doneText);

    // The plate under the skip button (the board's draw) and, while the button is locked, its
    // charge bar below it, clear of its word (the board's overlay).
    void DrawSkipPlate(Graphics& graphics) const;
    void DrawSkipProgress(Graphics& graphics) const;
    // Where the charge bar lies whole (empty without the button).
    Rect ChargeTrack() const;
    // What the frame draws: the two buttons and the charge bar (empty boxes for those not made).
    std::vector<Rect> DrawnBoxes() const;

    // A button sized to its picture, with the "_over" and "_clicked" pictures beside it.
    static std::unique_ptr<ButtonWidget> MakeButton(int id, ButtonListener* listener, int x, int y,
                                                    const std::string& picture);

    // Pictures and size of a button made elsewhere, as MakeButton gives them.
    static void DressButton(ButtonWidget& button, int x, int y, const std::string& picture);
    // The locked skip button was pressed at the point.
    void LockedSkipPressed(CBaseBoard& board, int x, int y) const;

    // The skip or the hint button of that id, or null.
    ButtonWidget* FindButton(int id) const;
    ButtonWidget* SkipButton() const { return skipButton.get(); }
    ButtonWidget* HintButton() const { return hintButton.get(); }

private:
    // Once the game is won the skip button leads nowhere: it stays locked, without its charge
    // bar, and a press on it is turned down plainly.
    void EndSkip();

    MiniGameLayout layout;
    float rulesTimer = 0;
    bool rulesShown = false;
    float skipWait = kSkipWaitingTime;
    bool won = false;
    std::unique_ptr<ButtonWidget> skipButton;
    std::unique_ptr<ButtonWidget> hintButton;
};

} // namespace Vorn
