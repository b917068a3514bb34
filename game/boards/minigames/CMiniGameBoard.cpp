/*
 * Shares the steps that mini-game boards have in common, leaving the game itself to virtual hooks.
 * Updates, keys and button releases go through the base board first, then to the frame or to hooks
 * such as Skip and DeveloperWin. When the board ends, a pending win is completed, while unfinished
 * progress goes into a global word list that the next board can take once. Carrying rests on three
 * shared fields, the held object, its origin and the grab point, which Grab must set before
 * MoveHeldTo can move anything.
 */
#include "game/boards/minigames/CMiniGameBoard.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/GameGlobals.h"

#include <algorithm>

namespace Vorn
{

CMiniGameBoard::CMiniGameBoard(const std::string& levelPath,
                               const std::vector<std::string>& playingSounds,
                               const MiniGameLayout& layout)
    : CBaseBoard(levelPath, playingSounds, true), frame(layout)
{
}

CMiniGameBoard::~CMiniGameBoard() = default;

void CMiniGameBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    frame.AddButtons(manager, *this);
}

void CMiniGameBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    frame.RemoveButtons(manager);
}

// The base step and MarkDirty run even when done is true, so a finished board is still stepped and
// redrawn. IsReplaced is asked after the base step, so a replacement made during it also stops the
// frame's timers.
bool CMiniGameBoard::StepBoardAndFrame(bool done)
{
    CBaseBoard::Update();
    MarkDirty();
    if (done || IsReplaced() || !MiniGameFrame::Running(*this))
        return false;
    frame.StepTimers(*this);
    return true;
}

void CMiniGameBoard::KeyDown(uint32_t key)
{
    CBaseBoard::KeyDown(key);
    if (!IsReplaced() && gDeveloperMode && key == MiniGameFrame::kDeveloperKey)
        DeveloperWin();
}

void CMiniGameBoard::ButtonReleased(int id)
{
    CBaseBoard::ButtonReleased(id);
    // The board's own buttons come first: when OwnButtonReleased returns true, the frame is not
    // asked and Skip cannot run.
    if (!OwnButtonReleased(id) && frame.SkipReleased(*this, id))
        Skip();
}

void CMiniGameBoard::KeepAtEnd()
{
    if (WinPending())
        CompleteWin();
    else
        RememberLevel();
}

void CMiniGameBoard::RememberLevel()
{
    gRememberedPlaced = PlacedPieces();
    CBaseBoard::RememberLevel();
}

std::vector<std::string> CMiniGameBoard::TakeRememberedPlaced() const
{
    std::vector<std::string> placed;
    // Only the level named by gAutoStartLevel gets the words, but the list is cleared either way,
    // so another board cannot pick up old progress later.
    if (gAutoStartLevel == GetLevelPath())
        placed = std::move(gRememberedPlaced);
    gRememberedPlaced.clear();
    return placed;
}

Rect CMiniGameBoard::PlaceMissReason(const Rect& box, int /*atX*/, int /*atY*/,
                                     const std::vector<Rect>& /*clearOf*/) const
{
    // Room left between the reason and the buttons.
    constexpr int kGap = 4;
    const std::vector<Rect> frameBoxes = frame.DrawnBoxes();
    const auto touches = [&](const Rect& part)
    {
        const Rect both = box.Intersection(part);
        return both.width > 0 && both.height > 0;
    };
    if (std::none_of(frameBoxes.begin(), frameBoxes.end(), touches))
        return box;
    // The smallest left edge over all frame boxes with a width is taken, not just over those
    // touched. A reason 200 wide beside a box at x 911 goes to 911 - 4 - 200 = 707 and ends 4
    // pixels before it; the result is never below 0.
    int left = box.x;
    for (const Rect& part : frameBoxes)
        if (part.width > 0)
            left = std::min(left, part.x - kGap - box.width);
    return {std::max(left, 0), box.y, box.width, box.height};
}

void CMiniGameBoard::CarryClick(float x, float y, int clickCount)
{
    if (clickCount == -1)
    {
        // Nothing held: the right click has nothing to put back.
        if (held)
            ReturnHeld();
        else
            ShowMiss(static_cast<int>(x), static_cast<int>(y));
        return;
    }
    if (clickCount != 1 && clickCount != 2)
        return;
    if (held)
    {
        // Put down where the click is, wherever the last step left the object.
        MoveHeldTo(x, y);
        PutDown(x, y);
    }
    else
        PickUp(x, y);
}

void CMiniGameBoard::Grab(CDrawableObject& object, float x, float y)
{
    // The address is kept, not a copy, so the object must stay alive and in place while it is
    // carried.
    held = &object;
    heldOrigin = object.GetPosition();
    grabPoint = {x, y};
}

void CMiniGameBoard::MoveHeldToMouse()
{
    BoardHost& host = Host();
    MoveHeldTo(static_cast<float>(host.MouseX()), static_cast<float>(host.MouseY()));
}

void CMiniGameBoard::MoveHeldTo(float x, float y)
{
    // Moving by the pointer's distance from the grab point keeps the object from jumping to the
    // pointer. Picked up at (110, 60) while standing at (100, 50), it stands at (120, 55) once the
    // pointer is at (130, 65).
    if (held)
        held->SetPosition(heldOrigin.x + x - grabPoint.x, heldOrigin.y + y - grabPoint.y);
}

} // namespace Vorn
