#include "game/boards/minigames/CMiniGameBoard.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/GameGlobals.h"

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
    if (!OwnButtonReleased(id) && frame.SkipReleased(*this, id))
        Skip();
}

void CMiniGameBoard::CarryClick(float x, float y, int clickCount)
{
    if (clickCount == -1)
    {
        if (held)
            ReturnHeld();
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
    if (held)
        held->SetPosition(heldOrigin.x + x - grabPoint.x, heldOrigin.y + y - grabPoint.y);
}

} // namespace Vorn
