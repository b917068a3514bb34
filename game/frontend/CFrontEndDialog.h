#pragma once

#include "game/services/CDialog.h"
#include "game/services/DialogZoom.h"
#include "game/services/MissMark.h"

#include <memory>
#include <vector>

namespace Vorn
{

class DialogButton;
class FrontEndHost;

// The zooming base of the front-end dialogs (profiles and options): a form with widgets that
// grows and fades in from its centre while it opens and shrinks and fades out while it closes,
// drawn from a snapshot of the whole dialog meanwhile (the real widgets hidden), with a close
// button in its top-right corner. Clicks on the form itself do nothing.
class CFrontEndDialog : public CDialog
{
public:
    static constexpr const char* kOkButton = "images/interface/user_manager_dialog/button_ok";
    static constexpr const char* kCloseButton = "images/interface/user_manager_dialog/button_close";
    static constexpr const char* kClickSound = "sounds/game/button_click";

    CFrontEndDialog(FrontEndHost& host, Image* form, int dialogId, int closeId);
    ~CFrontEndDialog() override;

    using CDialog::MouseDown;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics& graphics) override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override {}
    bool IsClosing() override { return zoom.Closing(); }
    // While it zooms in or out its widgets are hidden and the board below takes no click.
    bool IgnoresClicks() const override { return !IsOpen(); }

    DialogButton& CloseButton() { return *closeButton; }
    // The mark of a turned-down click, in screen coordinates, drawn above the dialog's widgets.
    const MissMark& GetMissMark() const { return missMark; }
    using CDialog::DrawOverlay;
    void DrawOverlay(Graphics& graphics, int overlayPriority) override;

protected:
    // The dialog's widgets in the order they join the manager.
    virtual std::vector<Widget*> Widgets() const = 0;
    // The form and what the dialog draws over it, in the dialog's own coordinates.
    virtual void DrawContent(Graphics& graphics) = 0;
    // The closing zoom has ended: the dialog carries out what was asked and removes itself.
    virtual void Finish() = 0;

    // One step of the zoom: the widgets show when the opening ends and the dialog finishes
    // when the closing ends; true on the step that ended either.
    bool StepZoom();
    // Neither opening nor closing.
    bool IsOpen() const { return !zoom.Running() && !zoom.Closing(); }
    // A click the dialog turns down, at the pointer.
    void ShowMissAtPointer();
    void ShowWidgets(bool show);
    // A new snapshot of the form and every widget (which hides them).
    void TakeSnapshot();
    // The first snapshot, unless there is one.
    void TakeFirstSnapshot();
    // The closing zoom, from a new snapshot.
    void Close();

    // A dialog button with the pictures base, base + "_over" and base + "_clicked".
    std::unique_ptr<DialogButton> MakeDialogButton(int id, const char* pictures);
    // The close button's place in the top-right corner.
    void PlaceCloseButton();
    // Places the widget centred across the dialog with its top at screen row y.
    void PlaceCentred(Widget& widget, int screenY);

    FrontEndHost& host;
    MissMark missMark;
    DialogZoom zoom;
    std::unique_ptr<DialogButton> closeButton;
    bool finished = false;
};

} // namespace Vorn
