#pragma once

#include "game/boards/minigames/CMiniGameBoard.h"
#include "game/boards/minigames/ItemTray.h"

#include <string>
#include <vector>

namespace Vorn
{

// What the packing and the dressing boards share: the item tray with its scroll buttons, the
// mouse, the overlay and the developer key (F1 leaves).
class CTrayBoard : public CMiniGameBoard
{
public:
    CTrayBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
               const ItemTrayStyle& style, const MiniGameLayout& layout);
    ~CTrayBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;
    using CMiniGameBoard::MouseUp;
    void MouseUp(int32_t x, int32_t y, int buttonNum, int clickCount) override;

    ItemTray& Tray() { return tray; }

protected:
    bool WinPending() const override { return !finished && TrayWon(); }
    void CompleteWin() override { FinishOnce(); }
    // The base step, the frame's timers and the tray's; false when the board's own step must
    // not run (inactive, paused or gone), and then the carried icon goes back to the tray.
    bool StepTrayAndFrame();
    void DeveloperWin() override;
    // The scroll buttons; once the board has finished, the frame's buttons do nothing.
    bool OwnButtonReleased(int id) override;
    // Leaves for the next level, once.
    void FinishOnce();
    // The filled outlines.
    std::vector<std::string> PlacedPieces() const override { return tray.Filled(); }
    // Once the tray is laid out: the outlines remembered for this level are filled again.
    void FillRememberedOutlines();
    // The tray's outlines are all filled.
    virtual bool TrayWon() const { return tray.IsSolved(); }

    ItemTray tray;

private:
    bool finished = false;
};

} // namespace Vorn
