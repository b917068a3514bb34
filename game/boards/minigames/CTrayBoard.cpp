#include "game/boards/minigames/CTrayBoard.h"

#include "game/services/GameGlobals.h"

namespace Vorn
{

CTrayBoard::CTrayBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds,
                       const ItemTrayStyle& style, const MiniGameLayout& layout)
    : CBaseBoard(levelPath, playingSounds, true), tray(*this, style), frame(layout)
{
}

CTrayBoard::~CTrayBoard() = default;

void CTrayBoard::AddedToManager(WidgetManager* manager)
{
    CBaseBoard::AddedToManager(manager);
    tray.AddArrowButtons(manager, this);
    frame.AddButtons(manager, this);
}

void CTrayBoard::RemovedFromManager(WidgetManager* manager)
{
    CBaseBoard::RemovedFromManager(manager);
    tray.RemoveArrowButtons(manager);
    frame.RemoveButtons(manager);
}

bool CTrayBoard::StepTrayAndFrame()
{
    CBaseBoard::Update();
    MarkDirty();
    if (finished || IsReplaced() || !MiniGameFrame::Running(*this))
        return false;
    frame.StepTimers(*this);
    tray.StepScroll();
    tray.UpdateSlots();
    return true;
}

void CTrayBoard::DrawOverlay(Graphics& graphics)
{
    CBaseBoard::DrawOverlay(graphics);
    frame.DrawSkipProgress(graphics);
    tray.DrawHeld(graphics);
}

void CTrayBoard::KeyDown(uint32_t key)
{
    CBaseBoard::KeyDown(key);
    if (!IsReplaced() && gDeveloperMode && key == MiniGameFrame::kDeveloperKey)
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

void CTrayBoard::ButtonReleased(int id)
{
    CBaseBoard::ButtonReleased(id);
    if (tray.ArrowReleased(id) || finished)
        return;
    if (frame.SkipReleased(*this, id))
        Skip();
}

void CTrayBoard::FinishOnce()
{
    if (finished)
        return;
    finished = true;
    Finish();
}

} // namespace Vorn
