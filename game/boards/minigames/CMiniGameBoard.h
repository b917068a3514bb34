#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/minigames/MiniGameFrame.h"
#include "game/services/GameMath.h"

#include <string>
#include <vector>

namespace Vorn
{

// The base of the mini-game boards: the mini-game frame with its skip and hint buttons added
// and removed with the board, the unlocked skip button and the developer key (F1) passed on
// to the board's own win, and the carrying of a picked-up object (a stone, a mirror) that
// follows the mouse until the next click puts it down.
class CMiniGameBoard : public CBaseBoard
{
public:
    CMiniGameBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
                   const MiniGameLayout& layout);
    ~CMiniGameBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void KeyDown(uint32_t key) override;
    void ButtonReleased(int id) override;
    // A win whose done text still shows counts: its story part runs and the switch is kept.
    // Else the board is remembered as for the main menu.
    void KeepAtEnd() override;
    // What is put in place is remembered with the level.
    void RememberLevel() override;
    // A reason that would lie over the frame's buttons goes left of them, at the same height.
    Rect PlaceMissReason(const Rect& box, int atX, int atY,
                         const std::vector<Rect>& clearOf) const override;

    MiniGameFrame& Frame() { return frame; }
    // The object being carried, null when none.
    const CDrawableObject* GetHeld() const { return held; }

protected:
    // The base step and the frame's timers; false when the board's own step must not run
    // (done, inactive, paused or gone).
    bool StepBoardAndFrame(bool done);
    // The unlocked skip button was released.
    virtual void Skip() = 0;
    // F1 in developer mode; nothing by default.
    virtual void DeveloperWin() {}
    // A release of one of the board's own buttons, before the frame's; true when it was one
    // (the frame's buttons then do nothing).
    virtual bool OwnButtonReleased(int /*id*/) { return false; }
    // Won, with the win's story part and the switch still to come.
    virtual bool WinPending() const { return false; }
    // Runs the win's story part and the switch at once.
    virtual void CompleteWin() {}
    // What the player has put in place, as words the board reads back when started again.
    virtual std::vector<std::string> PlacedPieces() const { return {}; }
    // What was put in place when this level was left last (once; empty for a fresh start).
    std::vector<std::string> TakeRememberedPlaced() const;

    // A click of the carry: a right click (-1) returns the held object, a single or double
    // click puts it down or picks one up; other clicks do nothing.
    void CarryClick(float x, float y, int clickCount);
    virtual void PickUp(float /*x*/, float /*y*/) {}
    virtual void PutDown(float /*x*/, float /*y*/) {}
    virtual void ReturnHeld() {}
    // The object is held from now on, grabbed at (x, y).
    void Grab(CDrawableObject& object, float x, float y);
    // The held object follows the mouse.
    void MoveHeldToMouse();
    // The held object as the pointer at (x, y) carries it.
    void MoveHeldTo(float x, float y);

    MiniGameFrame frame;
    CDrawableObject* held = nullptr;
    FloatPoint heldOrigin;
    FloatPoint grabPoint;
};

} // namespace Vorn
