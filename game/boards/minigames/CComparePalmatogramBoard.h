#pragma once

#include "framework/core/Rect.h"
#include "game/boards/minigames/CMiniGameBoard.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn
{

// Two handprints side by side: the player finds the places where they differ by clicking
// either picture. The differences are the level's objects named with "selection", hidden
// until found.
class CComparePalmatogramBoard : public CMiniGameBoard
{
public:
    static constexpr int kSkipButton = 1;
    static constexpr int kHintButton = 2;
    static constexpr int kRulesText = 5501;
    static constexpr int kDoneText = 4951;
    static constexpr int kSecondText = 5600;
    static constexpr int kCountText = 1207;
    static constexpr int kNote = 6010;
    static constexpr float kDoneTextTime = 1.0f;
    static constexpr float kSecondTextTime = 2.0f;
    static constexpr float kFinishTime = 3.5f;
    // The right picture lies this far to the right of the left one.
    static constexpr int kPictureGap = 540;
    static constexpr uint32_t kOutlineKey = 113; // F2
    static constexpr const char* kDifferenceMark = "selection";

    CComparePalmatogramBoard(const std::string& levelPath,
                             const std::vector<std::string>& playingSounds);
    ~CComparePalmatogramBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;

    // The differences not found yet, by object name.
    const std::map<std::string, Rect>& Differences() const { return differences; }

protected:
    bool WinPending() const override { return !finished && differences.empty(); }
    void CompleteWin() override { FinishOnce(); }
    void Skip() override;
    // The differences found, by object name.
    std::vector<std::string> PlacedPieces() const override;

private:
    void FinishOnce();
    void CollectDifferences();
    // The differences found when the level was left last are found again.
    void FindAgain(const std::vector<std::string>& names);
    void Reveal(const std::string& name);
    void DrawCount(Graphics& graphics);
    void DrawDifferenceOutlines(Graphics& graphics);

    std::map<std::string, Rect> differences;
    bool secondTextShown = false;
    bool finished = false;
};

} // namespace Vorn
