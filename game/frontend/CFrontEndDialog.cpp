/*
 * Runs the opening and closing zoom shared by the front-end dialogs. Derived classes supply the
 * widgets, the content and the final action; StepZoom, called from their Update, decides when the
 * real widgets appear and when Finish runs.
 */
#include "game/frontend/CFrontEndDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"

namespace Vorn
{

// The close button is built with host, so host has to stay declared before closeButton in the
// class.
CFrontEndDialog::CFrontEndDialog(FrontEndHost& host, Image* form, int dialogId, int closeId)
    : CDialog(form, dialogId), host(host), closeButton(MakeDialogButton(closeId, kCloseButton))
{
}

CFrontEndDialog::~CFrontEndDialog() = default;

std::unique_ptr<DialogButton> CFrontEndDialog::MakeDialogButton(int id, const char* pictures)
{
    auto made = std::make_unique<DialogButton>(nullptr, id, this);
    DressButton(*made, host, pictures);
    return made;
}

void CFrontEndDialog::PlaceCloseButton()
{
    PlaceWidget(*closeButton, x + width - 75, y + 8);
}

void CFrontEndDialog::PlaceCentred(Widget& widget, int screenY)
{
    // For a dialog at x 262 and 500 wide, a widget 120 wide lands at 262 + 250 - 60 = 452.
    PlaceWidget(widget, x + width / 2 - widget.width / 2, screenY);
}

void CFrontEndDialog::AddedToManager(WidgetManager* newManager)
{
    CDialog::AddedToManager(newManager);
    for (Widget* widget : Widgets())
        newManager->AddWidget(widget);
}

void CFrontEndDialog::RemovedFromManager(WidgetManager* oldManager)
{
    CDialog::RemovedFromManager(oldManager);
    // The manager was given plain pointers, while the dialog's unique_ptrs own the widgets.
    for (Widget* widget : Widgets())
        oldManager->RemoveWidget(widget);
}

void CFrontEndDialog::ShowWidgets(bool show)
{
    for (Widget* widget : Widgets())
        widget->SetVisible(show);
}

void CFrontEndDialog::TakeSnapshot()
{
    Graphics& graphics = zoom.NewSnapshot(width, height);
    DrawContent(graphics);
    for (Widget* widget : Widgets())
        zoom.Capture(*widget, x, y);
}

void CFrontEndDialog::TakeFirstSnapshot()
{
    // Resize may run again later; the first snapshot is then kept.
    if (!zoom.HasSnapshot())
        TakeSnapshot();
}

void CFrontEndDialog::Close()
{
    zoom.StartClosing();
    TakeSnapshot();
}

bool CFrontEndDialog::StepZoom()
{
    missMark.Update();
    if (!zoom.Step())
        return false;
    if (zoom.Closing())
    {
        // The flag goes up before Finish, since Finish removes the dialog from the host.
        finished = true;
        Finish();
    }
    else
        ShowWidgets(true);
    return true;
}

void CFrontEndDialog::Draw(Graphics& graphics)
{
    if (zoom.Running())
        zoom.Draw(graphics, width, height);
    else
        DrawContent(graphics);
    if (missMark.Showing())
        QueueOverlay(0);
}

void CFrontEndDialog::DrawOverlay(Graphics& graphics, int /*overlayPriority*/)
{
    graphics.TranslateBy(-graphics.TranslatedX(0), -graphics.TranslatedY(0));
    missMark.Draw(graphics, host.SimpleFont());
}

void CFrontEndDialog::ShowMissAtPointer()
{
    if (manager)
        missMark.Show(manager->GetLastMouseX(), manager->GetLastMouseY());
}

} // namespace Vorn
