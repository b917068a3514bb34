/*
 * Runs a dialog laid over the current board, from its opening zoom through play to its removal.
 * Resize places the close button and composes a still snapshot, which is drawn while the zoom
 * runs; once StepOpenTimer sees the opening end, the real buttons appear and live drawing takes
 * over. BeginClosing hides them again, and the end of the second zoom removes the dialog. The
 * mouse arrives in dialog coordinates, and adding x and y gives the screen coordinates that the
 * board and its inventory-bar buttons work in. Those bar buttons belong to the board, so the
 * dialog checks that this board is still current before using them.
 */
#include "game/dialogs/CInGameDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/dialogs/CloseUpFoundItem.h"
#include "game/services/GameGlobals.h"
#include "game/services/SoundPlayer.h"
#include "game/story/InventoryItemRecord.h"

#include <utility>

namespace Vorn
{

namespace
{

// The click count that stands for a right click. ClickHandledOutsideForm has to test for it before
// its filter on counts 1 and 2, which would otherwise swallow it.
constexpr int kRightClick = -1;

} // namespace

CInGameDialog::CInGameDialog(int dialogId, const char* formPath, bool withBarButtons)
    : CDialog(nullptr, dialogId), form(BoardHost::Current().GetImage(formPath, true))
{
    // Without bar buttons barBoard stays null and the list empty, so the bar methods find nothing
    // hovered and clicks fall through to the form test.
    if (!withBarButtons)
        return;
    CBaseBoard* board = Board();
    if (!board)
        return;
    barBoard = board;
    std::vector<Widget*> widgets;
    board->CollectInventoryButtons(widgets);
    for (Widget* widget : widgets)
        if (auto* button = dynamic_cast<ButtonWidget*>(widget))
            barButtons.push_back(button);
}

// Defined here because the header only forward-declares DialogButton, and destroying the
// unique_ptrs needs the complete type.
CInGameDialog::~CInGameDialog() = default;

BoardHost& CInGameDialog::Host() const
{
    return BoardHost::Current();
}

CBaseBoard* CInGameDialog::Board() const
{
    return Host().CurrentBoard();
}

void CInGameDialog::PlayOnce(const std::string& path) const
{
    Host().Sounds().PlaySound(path, false);
}

void CInGameDialog::ResetHandCursor()
{
    // The flag is set by ShowHandCursorOver alone, so a cursor set by other code is left as it is.
    if (!handCursorShown)
        return;
    Host().SetCursorIfCustom(kPointerCursor);
    handCursorShown = false;
}

void CInGameDialog::ShowHandCursorOver(const CloseUpFoundItem& item)
{
    BoardHost& host = Host();
    // The item is tested in dialog coordinates: with x = 100, a mouse at screen x 250 is tested at
    // 150.
    if (!item.Contains(host.MouseX() - x, host.MouseY() - y))
        return;
    host.SetCursorIfCustom(kHandCursor);
    handCursorShown = true;
}

// ---------------------------------------------------------------------------
// Buttons

DialogButton& CInGameDialog::AddButton(int id, const char* normal, const char* over,
                                       const char* down)
{
    BoardHost& host = Host();
    auto button = std::make_unique<DialogButton>(nullptr, id, this);
    button->normalImage = host.GetImage(normal, true);
    button->overImage = host.GetImage(over, true);
    button->downImage = host.GetImage(down, true);
    button->doFinger = false;
    if (button->normalImage)
        button->Resize(0, 0, button->normalImage->Width(), button->normalImage->Height());
    // Hidden until the opening zoom ends; until then the button is seen as part of the snapshot.
    button->SetVisible(false);
    buttons.push_back(std::move(button));
    // The reference stays good when the vector grows, since the vector holds pointers and the
    // button itself does not move.
    return *buttons.back();
}

DialogButton* CInGameDialog::GetButton(int id) const
{
    for (const auto& button : buttons)
        if (button->id == id)
            return button.get();
    return nullptr;
}

std::vector<Rect> CInGameDialog::ButtonRects() const
{
    std::vector<Rect> rects;
    for (const auto& button : buttons)
        rects.emplace_back(button->x, button->y, button->width, button->height);
    return rects;
}

void CInGameDialog::PlaceCloseButton()
{
    // With x = 100, a width of 600 and a button 120 wide, the left edge is 100 + 300 - 60 = 340.
    if (DialogButton* button = GetButton(kCloseButtonId))
        button->Move(x + width / 2 - button->width / 2, y + kCloseButtonTop);
}

void CInGameDialog::ShowButtons(bool show)
{
    for (const auto& button : buttons)
        button->SetVisible(show);
}

void CInGameDialog::AddedToManager(WidgetManager* newManager)
{
    CDialog::AddedToManager(newManager);
    // The manager gets plain pointers while the dialog keeps ownership, so RemovedFromManager has
    // to take the same buttons out again.
    for (const auto& button : buttons)
        newManager->AddWidget(button.get());
}

void CInGameDialog::RemovedFromManager(WidgetManager* oldManager)
{
    CDialog::RemovedFromManager(oldManager);
    for (const auto& button : buttons)
        oldManager->RemoveWidget(button.get());
}

void CInGameDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    // The button must be in place before RenderImage captures it. A later Resize still moves the
    // button but leaves the snapshot as it was; RebuildImage makes a new one.
    PlaceCloseButton();
    RenderImage();
}

void CInGameDialog::ButtonReleased(int id)
{
    PlayOnce(kButtonClickSound);
    if (id == kCloseButtonId)
        StartClosing();
}

void CInGameDialog::ButtonHoverEnter(int id)
{
    if (CBaseBoard* board = Board())
        board->ButtonHoverEnter(id);
}

// ---------------------------------------------------------------------------
// The snapshot and the zoom

void CInGameDialog::RenderImage()
{
    if (rendered || !form)
        return;
    rendered = true;
    Graphics& graphics = zoom.NewSnapshot(form->Width(), form->Height());
    Compose(graphics);
    // The dialog's origin is passed along because the buttons lie in screen coordinates and the
    // snapshot starts at the form's corner.
    for (const auto& button : buttons)
        zoom.Capture(*button, x, y);
}

void CInGameDialog::RebuildImage()
{
    rendered = false;
    RenderImage();
    ShowButtons(true);
}

void CInGameDialog::BeginClosing()
{
    if (CBaseBoard* board = Board())
    {
        board->SetPaused(false);
        board->EndPanelMessageAbout(this);
    }
    zoom.StartClosing();
    ShowButtons(false);
}

bool CInGameDialog::StepWidget()
{
    Widget::Update();
    MarkDirty();
    // Returning before the mark's update keeps a miss mark from running out while the application
    // is inactive.
    if (!Host().HasFocus())
        return false;
    missMark.Update();
    return true;
}

void CInGameDialog::ShowMiss(int px, int py, const std::wstring& reason)
{
    // During UseOpeningItem the passed point is ignored: the mark goes where the opening click was
    // made, already in screen coordinates, and an empty reason becomes the general refusal text.
    if (usingOpeningItem)
        missMark.Show(openingX, openingY,
                      reason.empty() ? Host().GetText(MissMark::kItemRefusedText) : reason);
    else
        missMark.Show(x + px, y + py, reason);
}

bool CInGameDialog::StepOpenTimer()
{
    // With no zoom running, the answer is true for an open dialog and false for one that has
    // finished closing.
    if (!zoom.Running())
        return !zoom.Closing();
    if (!zoom.Step())
        return false;
    if (!zoom.Closing())
    {
        ShowButtons(true);
        // This comes after the zoom has stopped, so the item meets a dialog that is already open.
        UseOpeningItemIfStillHeld();
        return false;
    }
    if (CBaseBoard* board = Board())
        board->SetPaused(false);
    Host().RemoveDialog(this);
    // OnClosed is called on this same object after its removal, so RemoveDialog must not destroy
    // it at once.
    OnClosed();
    return false;
}

void CInGameDialog::Draw(Graphics& graphics)
{
    // Two overlays are queued because the held item is drawn at a higher priority than the flying
    // item, labels and miss mark; DrawOverlay tells them apart by that priority.
    QueueOverlay(0);
    QueueOverlay(kAboveDialogsOverlay);
    if (zoom.Running())
        zoom.Draw(graphics, width, height);
    else
        DrawLive(graphics);
}

// ---------------------------------------------------------------------------
// The shared slots

Rect CInGameDialog::GetInnerRect() const
{
    return Rect(0, 0, gScreenWidth, gScreenHeight);
}

void CInGameDialog::DrawOverlay(Graphics& graphics, int overlayPriority)
{
    CBaseBoard* board = Board();
    if (!board)
        return;
    // Cancels the current translation, so that what follows is drawn in screen coordinates.
    graphics.TranslateBy(-graphics.TranslatedX(0), -graphics.TranslatedY(0));
    // The held item goes with the pointer, above the dialog (the board leaves it out while a
    // message is shown).
    if (overlayPriority == kAboveDialogsOverlay)
        return board->DrawHeldItem(graphics);
    board->DrawFlyingItem(graphics);
    board->DrawInventoryLabels(graphics);
    // A mark beside the form keeps its words clear of the form and of the board's labels.
    const Rect formBox(x, y, width, height);
    if (formBox.Contains(missMark.X(), missMark.Y()))
        return missMark.Draw(graphics, Host().SimpleFont());
    missMark.Draw(graphics, Host().SimpleFont(),
                  [&](const Rect& box)
                  { return board->PlaceMissReason(box, missMark.X(), missMark.Y(), {formBox}); });
}

std::vector<ButtonWidget*>& CInGameDialog::BarButtons()
{
    if (barBoard && Board() != barBoard)
    {
        // The old pointers, the hovered one included, are dropped without being called, since the
        // buttons may have gone with their board.
        barBoard = nullptr;
        barButtons.clear();
        hoveredBarButton = nullptr;
    }
    return barButtons;
}

void CInGameDialog::MouseMove(int32_t px, int32_t py)
{
    std::vector<ButtonWidget*>& bar = BarButtons();
    const int screenX = px + x, screenY = py + y;
    // Leaving is handled before entering, so moving straight from one button to the next ends the
    // first one's hover. Clearing isDown also cancels a press dragged off its button.
    if (hoveredBarButton && !hoveredBarButton->GetInnerRect().Contains(screenX, screenY))
    {
        hoveredBarButton->MouseLeave();
        hoveredBarButton->isOver = false;
        hoveredBarButton->isDown = false;
        hoveredBarButton = nullptr;
    }
    // A button hears of the mouse entering once, not at every move over it.
    for (ButtonWidget* button : bar)
        if (button != hoveredBarButton && button->GetInnerRect().Contains(screenX, screenY))
        {
            hoveredBarButton = button;
            button->MouseEnter();
            button->isOver = true;
        }
}

void CInGameDialog::MouseUp(int32_t /*px*/, int32_t /*py*/, int /*clickCount*/)
{
    // Called for its side effect: it clears hoveredBarButton if the board has changed.
    BarButtons();
    if (!hoveredBarButton)
        return;
    if (hoveredBarButton->isDown)
        if (CBaseBoard* board = Board())
            board->ButtonReleased(hoveredBarButton->id);
    hoveredBarButton->isDown = false;
}

bool CInGameDialog::PassClickToBarButton(int px, int py, int clickCount)
{
    BarButtons();
    if (!hoveredBarButton)
        return false;
    // The press is only recorded here; the board hears of it in MouseUp, if the pointer is still
    // on the button.
    hoveredBarButton->MouseDown(px + x, py + y, clickCount);
    hoveredBarButton->isDown = true;
    return true;
}

bool CInGameDialog::ClickHandledOutsideForm(int px, int py, int clickCount)
{
    // The order decides who gets the click: right clicks and unsupported counts end here, then a
    // hovered bar button takes it, even over the form. False is left for a single or double click
    // inside the form.
    if (PutBackOnRightClick(px, py, clickCount) || (clickCount != 1 && clickCount != 2))
        return true;
    if (PassClickToBarButton(px, py, clickCount))
        return true;
    if (IsInsideForm(px, py))
        return false;
    PassClickToBoard(px, py, clickCount);
    return true;
}

bool CInGameDialog::PutBackOnRightClick(int px, int py, int clickCount)
{
    if (clickCount != kRightClick)
        return false;
    CBaseBoard* board = Board();
    if (board && board->GetHeldItem())
        board->DropHeldItem();
    else
        ShowMiss(px, py);
    return true;
}

bool CInGameDialog::IsInsideForm(int px, int py) const
{
    return px >= 0 && px <= width && py >= 0 && py <= height;
}

void CInGameDialog::PassClickToBoard(int px, int py, int clickCount)
{
    if (CBaseBoard* board = Board())
        board->MouseDown(px + x, py + y, clickCount);
}

CInGameDialog* CInGameDialog::OpenOver(CBaseBoard& board, std::unique_ptr<CInGameDialog> dialog,
                                       bool pause)
{
    // Both pointers are read before the move, which leaves the unique_ptr empty. The returned
    // pointer does not own the dialog.
    Image* form = dialog->GetForm();
    CInGameDialog* shown = dialog.get();
    board.OpenDialogOnForm(std::move(dialog), form, pause);
    return shown;
}

void CInGameDialog::UseHeldItemOnceOpen(int atX, int atY)
{
    CBaseBoard* board = Board();
    const InventoryItemRecord* held = board ? board->GetHeldItem() : nullptr;
    // The name is copied rather than the record kept, so it can be compared later even if the item
    // has been used up. An empty name means nothing is waiting.
    openingItem = held ? held->name : std::string();
    openingX = atX;
    openingY = atY;
}

void CInGameDialog::UseOpeningItemIfStillHeld()
{
    // Taking the name out clears it, so the item is tried once at most.
    const std::string item = std::exchange(openingItem, {});
    CBaseBoard* board = Board();
    const InventoryItemRecord* held = board ? board->GetHeldItem() : nullptr;
    if (item.empty() || !held || held->name != item)
        return;
    // The flag is up just for this call, so that ShowMiss sends a refusal to the opening click's
    // point.
    usingOpeningItem = true;
    UseOpeningItem();
    usingOpeningItem = false;
}

} // namespace Vorn
