#pragma once

#include "framework/core/Rect.h"
#include "game/services/CDialog.h"
#include "game/services/DialogZoom.h"
#include "game/services/MissMark.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class BoardHost;
class ButtonWidget;
class CBaseBoard;
class CloseUpFoundItem;
class DialogButton;

// A dialog a board opens over itself during play (the close-up, the crow-bar game, the mower
// repair, the pocket-PC notes): a form picture that zooms in and out for half a second from
// a still snapshot, the whole screen as its hit rectangle, the board's flying item and
// inventory labels drawn above it, the held item above any dialog, its own buttons added and
// removed with it and, where wanted, the board's inventory-bar buttons still working through it.
class CInGameDialog : public CDialog
{
public:
    static constexpr int kCloseButtonId = 1;
    static constexpr int kCloseButtonTop = 500;
    static constexpr const char* kCloseUpForm = "images/interface/increase_dialog/dialog_form";
    static constexpr const char* kCloseButton = "images/interface/increase_dialog/button";
    static constexpr const char* kCloseButtonOver = "images/interface/increase_dialog/button_over";
    static constexpr const char* kCloseButtonDown =
        "images/interface/increase_dialog/button_clicked";
    static constexpr const char* kButtonClickSound = "sounds/game/button_click";
    static constexpr const char* kGameClickSound = "sounds/game/game_click";
    static constexpr int kPointerCursor = 0;
    static constexpr int kHandCursor = 8;

    // formPath: the form picture, whose size is the dialog's; withBarButtons: the board's
    // inventory-bar buttons work through the dialog.
    CInGameDialog(int dialogId, const char* formPath, bool withBarButtons);
    ~CInGameDialog() override;

    using CDialog::Resize;
    // Lays the dialog out (the close button centred, kCloseButtonTop below the top) and
    // composes its snapshot.
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Draw(Graphics& graphics) override;
    using CDialog::DrawOverlay;
    void DrawOverlay(Graphics& graphics, int overlayPriority) override;
    using CDialog::MouseMove;
    void MouseMove(int32_t px, int32_t py) override;
    using CDialog::MouseUp;
    void MouseUp(int32_t px, int32_t py, int clickCount) override;
    void MouseDrag(int32_t /*px*/, int32_t /*py*/) override {}
    Rect GetInnerRect() const override;
    bool IsClosing() override { return zoom.Closing(); }
    // While it zooms in or out a click neither reaches it nor the board behind it.
    bool IgnoresClicks() const override { return !IsOpen(); }
    // Every release clicks; the close button's starts closing.
    void ButtonReleased(int id) override;
    void ButtonHoverEnter(int id) override;
    // The zoom-out starts.
    virtual void StartClosing() { BeginClosing(); }

    float GetOpenTime() const { return zoom.Time(); }
    // The opening animation has ended and closing has not started.
    bool IsOpen() const { return !zoom.Running() && !zoom.Closing(); }
    Image* GetForm() const { return form; }
    // Opens the dialog over the board (pause: the board pauses while it shows).
    static CInGameDialog* OpenOver(CBaseBoard& board, std::unique_ptr<CInGameDialog> dialog,
                                   bool pause);
    // The click that opened the dialog, at (atX, atY) on the screen, held an item: that item is
    // used on the dialog as soon as it has opened, as a click onto its picture would use it
    // (unless it is no longer held). An item the dialog turns down is marked where that click
    // was made, with the words every refused item gets.
    void UseHeldItemOnceOpen(int atX, int atY);
    // The item a click opening the dialog holds has a use in it now (a dialog that takes no
    // item has none for any).
    virtual bool TakesOpeningItem(const std::string& /*item*/) const { return false; }
    // What the dialog says to an item of its own that it cannot take yet: what it still lacks
    // (empty for an item that has no use in it).
    virtual std::wstring RefusalOf(const std::string& /*item*/) const { return {}; }
    DialogButton* GetButton(int id) const;
    // Where its buttons lie on the screen (shown or drawn into its snapshot).
    std::vector<Rect> ButtonRects() const;
    const ButtonWidget* GetHoveredBarButton() const { return hoveredBarButton; }
    // The mark of a turned-down click, in screen coordinates.
    const MissMark& GetMissMark() const { return missMark; }
    // A mark at a screen point for a click the board behind turned down.
    void ShowMarkAt(int screenX, int screenY, const std::wstring& reason)
    {
        missMark.Show(screenX, screenY, reason);
    }

protected:
    // The still picture under the buttons (what the zoom scales).
    virtual void Compose(Graphics& graphics) = 0;
    // The dialog fully open; by default the still picture.
    virtual void DrawLive(Graphics& graphics) { Compose(graphics); }
    // The closing animation has ended and the dialog has been removed.
    virtual void OnClosed() {}
    // The use of the item the opening click held (a dialog that takes no item ignores it).
    virtual void UseOpeningItem() {}

    BoardHost& Host() const;
    // The board under the dialog (null before the first level).
    CBaseBoard* Board() const;
    DialogButton& AddButton(int id, const char* normal, const char* over, const char* down);
    void AddCloseButton()
    {
        AddButton(kCloseButtonId, kCloseButton, kCloseButtonOver, kCloseButtonDown);
    }
    // The close button centred, kCloseButtonTop below the dialog's top.
    void PlaceCloseButton();
    void ShowButtons(bool show);
    // Composes the snapshot once: the still picture with the buttons drawn in (and hidden).
    void RenderImage();
    // A fresh snapshot, then the buttons shown.
    void RebuildImage();
    // The zoom-out starts: the board runs again, the buttons hide and a message about the
    // dialog on the board's panel goes.
    void BeginClosing();
    // What the board's panel says now is about this dialog while it is open or opening (said as
    // it closes, it is the board's).
    const void* PanelTopic() { return IsClosing() ? nullptr : this; }
    // The widget step; false while the application is inactive (the dialog stands still).
    bool StepWidget();
    // One step of the open timer; true once the dialog is open, but not on the step that
    // ends the opening. The end of the closing removes the dialog.
    bool StepOpenTimer();
    // A hovered inventory-bar button takes the click (screen coordinates); true if it did.
    bool PassClickToBarButton(int px, int py, int clickCount);
    // What the close-ups do first with a click: a right click puts the held item back (with
    // none it is turned down), else only left and double clicks count, a hovered bar button
    // takes it and one outside the form goes to the board. True when that was all.
    bool ClickHandledOutsideForm(int px, int py, int clickCount);
    // A right click puts the held item back into the bar (with none it is turned down with the
    // red cross); true when the click was one.
    bool PutBackOnRightClick(int px, int py, int clickCount);
    // Inside the form, edges included.
    bool IsInsideForm(int px, int py) const;
    // The click at the same point of the screen goes to the board.
    void PassClickToBoard(int px, int py, int clickCount);
    void PlayOnce(const std::string& path) const;
    // A click inside the dialog (its own coordinates) was turned down: the mark there, drawn
    // over the dialog.
    void ShowMiss(int px, int py, const std::wstring& reason = {});
    // The hand cursor the dialog set last step goes back to the pointer.
    void ResetHandCursor();
    // The hand cursor while the mouse is over that part of the dialog.
    void ShowHandCursorOver(const CloseUpFoundItem& item);

    DialogZoom zoom;
    Image* form; // image cache

private:
    // The bar buttons are dropped once another board has replaced theirs.
    std::vector<ButtonWidget*>& BarButtons();
    // Uses the item the opening click held, when the board still holds it.
    void UseOpeningItemIfStillHeld();

    bool rendered = false;
    bool handCursorShown = false;
    std::vector<std::unique_ptr<DialogButton>> buttons;
    const CBaseBoard* barBoard = nullptr;  // compared only: it may be gone
    std::vector<ButtonWidget*> barButtons; // barBoard's
    ButtonWidget* hoveredBarButton = nullptr;
    MissMark missMark;
    std::string openingItem;        // the item the opening click held, until the dialog has opened
    int openingX = 0, openingY = 0; // where that click was made, on the screen
    bool usingOpeningItem = false;
};

} // namespace Vorn
