#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/minigames/ItemTray.h"
#include "game/boards/minigames/MiniGameFrame.h"

#include <string>
#include <vector>

namespace Vorn
{

// What the packing and the dressing boards share: the item tray with its scroll buttons, the
// mini-game frame, the mouse, the buttons, the overlay and the developer key (F1 leaves).
class CTrayBoard : public CBaseBoard
{
public:
    CTrayBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
               const ItemTrayStyle& style, const MiniGameLayout& layout);
    ~CTrayBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void DrawOverlay(Graphics& graphics) override;
    void KeyDown(uint32_t key) override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDown(int32_t x, int32_t y, int clickCount) override;
    void ButtonReleased(int id) override;

    ItemTray& Tray() { return tray; }
    MiniGameFrame& Frame() { return frame; }

protected:
    // The base step, the frame's timers and the tray's; false when the board's own step must
    // not run (inactive, paused or gone).
    bool StepTrayAndFrame();
    // The unlocked skip button was pressed.
    virtual void Skip() = 0;
    // Leaves for the next level, once.
    void FinishOnce();

    ItemTray tray;
    MiniGameFrame frame;

private:
    bool finished = false;
};

} // namespace Vorn
