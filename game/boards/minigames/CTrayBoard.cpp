/*
 * Feeds a mini-game board's updates, mouse events and button releases to its item tray and ends
 * the board a single time. Each update runs the base step first, then the tray's scroll and slots;
 * when the base step refuses, the carried icon goes back and the tray stands still. Winning and
 * the developer key both meet in FinishOnce.
 */
#include "game/boards/minigames/CTrayBoard.h"

#include "game/boards/base/BoardHost.h"

namespace Vorn
{

CTrayBoard::CTrayBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
                       const ItemTrayStyle& style, const MiniGameLayout& layout)
    : CMiniGameBoard(levelPath, playingSounds, layout), tray(*this, style)
{
}

CTrayBoard::~CTrayBoard() = default;

void CTrayBoard::AddedToManager(WidgetManager* manager)
{
    CMiniGameBoard::AddedToManager(manager);
    tray.AddArrowButtons(manager, this);
}

void CTrayBoard::RemovedFromManager(WidgetManager* manager)
{
    CMiniGameBoard::RemovedFromManager(manager);
    tray.RemoveArrowButtons(manager);
}

bool CTrayBoard::StepTrayAndFrame()
{
    if (!StepBoardAndFrame(finished))
    {
        // A box over the board (its rules, a message) or the window's loss takes it away.
        tray.ReturnHeld();
        return false;
    }
    tray.StepScroll();
    tray.UpdateSlots();
    return true;
}

void CTrayBoard::DrawOverlay(Graphics& graphics)
{
    frame.DrawSkipProgress(graphics);
    tray.DrawHeld(graphics);
    CBaseBoard::DrawOverlay(graphics);
}

void CTrayBoard::DeveloperWin()
{
    FinishOnce();
}

void CTrayBoard::MouseMove(int32_t x, int32_t y)
{
    tray.MouseMove(x, y);
}

void CTrayBoard::MouseDown(int32_t x, int32_t y, int clickCount)
{
    tray.MouseDown(x, y, clickCount);
}

void CTrayBoard::MouseUp(int32_t x, int32_t y, int buttonNum, int /*clickCount*/)
{
    if (buttonNum == 0)
        tray.LeftMouseUp(x, y);
}

bool CTrayBoard::OwnButtonReleased(int id)
{
    // Asked before ArrowReleased, which answers true for both arrows even when the row cannot
    // move, so the miss would never show.
    if (tray.ArrowAtItsEnd(id))
    {
        ShowMiss(Host().MouseX(), Host().MouseY());
        return true;
    }
    return tray.ArrowReleased(id) || finished;
}

void CTrayBoard::FinishOnce()
{
    if (finished)
        return;
    // Set before Finish, so a call that comes back here from inside it does nothing.
    finished = true;
    Finish();
}

void CTrayBoard::FillRememberedOutlines()
{
    tray.FillAgain(TakeRememberedPlaced());
}

} // namespace Vorn
