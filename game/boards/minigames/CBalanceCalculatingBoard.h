#pragma once

#include "game/boards/minigames/BalanceEntry.h"
#include "game/boards/minigames/CMiniGameBoard.h"

#include <array>
#include <string>
#include <vector>

namespace Vorn
{

// Checking the farmer's accounts: first every occurrence of the digits 0 to 9 is clicked in
// turn, each finished digit adding its count to a results line at once; then the equal figures
// of that line are struck out, one value at a time. The hints during play are written on the
// board's hint line above the results, where they stop no click, and name the digit to click
// next; a click that strikes nothing shows the miss mark.
class CBalanceCalculatingBoard : public CMiniGameBoard
{
public:
    static constexpr int kSkipButton = 1;
    static constexpr int kHintButton = 2;
    static constexpr int kRulesText = 5500;
    static constexpr int kFirstHintText = 2210;
    // A format: the digit to click next.
    static constexpr int kSecondHintText = 2211;
    static constexpr int kSecondPhaseText = 2212;
    static constexpr int kFinishedText = 2213;
    static constexpr int kDoneText = 4950;
    static constexpr int kNote = 6012;
    static constexpr float kFirstHintTime = 3.0f;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kFinishedTime = 2.0f;
    // The hint line: centred on the screen, its baseline above the results line.
    static constexpr int kHintCentreX = 512;
    static constexpr int kHintBaseline = 385;
    static constexpr int kHintWidth = 800;
    static constexpr const char* kStrikePicture =
        "images/levels/level_14_balance_calculating/strikethrough";
    static constexpr const char* kHitSound = "sounds/game/xo_end_fly";
    static constexpr const char* kMissSound = "sounds/game/game_click";

    CBalanceCalculatingBoard(const std::string& levelPath,
                             const std::vector<std::string>& playingSounds);
    ~CBalanceCalculatingBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;

    // The account book's three rows of digits as the board starts.
    static std::array<std::vector<BalanceEntry>, 3> BookRows();
    // The n-th figure (from 0) of the results line, showing the count; it blinks a while.
    static BalanceEntry ResultFigure(size_t n, int count);

    const std::array<std::vector<BalanceEntry>, 3>& Rows() const { return rows; }
    const std::vector<BalanceEntry>& Results() const { return results; }
    int Phase() const { return phase; }
    int CurrentDigit() const { return currentDigit; }
    int SelectedValue() const { return selectedValue; }
    // The text on the hint line, 0 before the first hint.
    int HintText() const { return hintText; }
    const std::wstring& HintLine() const { return hintLine; }
    // The hint line is drawn: it has a text and no message is open (its box would stand over
    // the line, the line showing round it).
    bool HintLineShown() const { return !hintLine.empty() && !IsPaused(); }
    // Every figure left unstruck occurs only once on the results line.
    bool SecondPhaseComplete() const;

protected:
    bool WinPending() const override
    {
        return !leaving && (finished || (phase == 2 && SecondPhaseComplete()));
    }
    void CompleteWin() override { Leave(); }
    void Skip() override;
    void DeveloperWin() override;

private:
    bool ClickDigit(int x, int y);
    void CompleteDigit();
    bool ClickResult(int x, int y);
    int Occurrences(int value) const;
    bool HasUnstruck(int value) const;
    void StepHints();
    void StepWinSequence();
    // The accounts go and the board leaves.
    void Leave();
    void SetHint(int textId);
    void SetHint(int textId, const std::wstring& line);
    void DrawHint(Graphics& graphics);

    std::array<std::vector<BalanceEntry>, 3> rows;
    std::vector<BalanceEntry> results;
    int phase = 1;
    int currentDigit = 0;
    int selectedValue = -1;
    bool firstHintShown = false;
    int hintText = 0;
    std::wstring hintLine;
    bool finished = false;
    bool leaving = false;
};

} // namespace Vorn
