/*
 * Asks whether a profile should go and deletes it only after the closing zoom. ButtonReleased
 * notes the answer and starts the zoom, Update steps it, and Finish carries the answer out and
 * removes the dialog.
 */
#include "game/frontend/CDeleteUserDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/services/GameTextFormat.h"
#include "game/story/ProfileManager.h"

namespace Vorn
{

CDeleteUserDialog* CDeleteUserDialog::Open(FrontEndHost& host, const std::wstring& profileName)
{
    auto* dialog =
        new CDeleteUserDialog(host, host.GetImage(CCreateUserDialog::kForm, true), profileName);
    ShowDialogCentred(host, kDeleteUserDialog, dialog);
    return dialog;
}

CDeleteUserDialog::CDeleteUserDialog(FrontEndHost& host, Image* form, std::wstring name)
    : CFrontEndDialog(host, form, kDeleteUserDialog, kCloseId), profileName(std::move(name))
{
    deleteButton = MakeDialogButton(kDeleteId, CUserManagerDialog::kDeleteButton);
    // The delete button has to be made first, as ShowWidgets goes through every pointer that
    // Widgets returns. StepZoom shows them again when the opening ends.
    ShowWidgets(false);
}

CDeleteUserDialog::~CDeleteUserDialog() = default;

std::wstring CDeleteUserDialog::Question() const
{
    return FormatTextWithString(host.GetText(kQuestionText), profileName);
}

std::vector<Widget*> CDeleteUserDialog::Widgets() const
{
    return {deleteButton.get(), closeButton.get()};
}

void CDeleteUserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    PlaceCloseButton();
    PlaceCentred(*deleteButton, y + 190);
    // Both buttons must be in place before they are captured.
    TakeFirstSnapshot();
}

void CDeleteUserDialog::DrawContent(Graphics& graphics)
{
    graphics.DrawImageAt(componentImage, 0, 0);
    if (!host.SimpleFont())
        return;
    graphics.SetTextFont(host.SimpleFont());
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.DrawWrappedText(Question(), Rect(20, 115, width - 40, height),
                             Graphics::kFontLineSpacing, Graphics::kLeft);
}

void CDeleteUserDialog::Update()
{
    MarkDirty();
    if (!finished && host.IsActive())
        StepZoom();
}

void CDeleteUserDialog::Finish()
{
    if (deleteRequested)
    {
        host.Profiles().DeleteProfile(profileName);
        // The list needs a refill only if the user manager is open; otherwise the cast gives null.
        if (auto* list = dynamic_cast<CUserManagerDialog*>(host.FindGameDialog(kUserManagerDialog)))
            list->RefillList();
    }
    host.RemoveGameDialog(this);
}

void CDeleteUserDialog::ButtonReleased(int id)
{
    if (zoom.Closing() || (id != kDeleteId && id != kCloseId))
        return;
    host.PlaySound(kClickSound, false);
    deleteRequested = id == kDeleteId;
    // Unlike Close, this takes no new snapshot: the question and buttons have not changed since
    // the first one, so it is used again. The widgets must therefore be hidden here.
    ShowWidgets(false);
    zoom.StartClosing();
}

} // namespace Vorn
