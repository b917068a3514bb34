/*
 * Asks for a new profile's name and adds the profile once the dialog has zoomed shut. While the
 * player types, the edit box passes its text through the EditAllow methods, which also decide
 * whether OK is enabled. A button press only records the choice and starts the closing zoom;
 * Finish acts on it when the zoom ends.
 */
#include "game/frontend/CCreateUserDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"

namespace Vorn
{

CCreateUserDialog* CCreateUserDialog::Open(FrontEndHost& host)
{
    auto* dialog = new CCreateUserDialog(host, host.GetImage(kForm, true));
    ShowDialogCentred(host, kCreateUserDialog, dialog);
    return dialog;
}

CCreateUserDialog::CCreateUserDialog(FrontEndHost& host, Image* form)
    : CFrontEndDialog(host, form, kCreateUserDialog, kCloseId)
{
    DressDisabled(*closeButton, host, kCloseButton);
    closeButton->SetDisabled(host.Profiles().GetProfileCount() == 0);
    okButton = MakeDialogButton(kOkId, kOkButton);
    DressDisabled(*okButton, host, kOkButton);
    // OK must exist before the EditAllowText call below, which enables it if the default name is
    // free.
    okButton->SetDisabled(true);
    nameBox = std::make_unique<EditWidget>(kNameBoxId, this);
    nameBox->SetFont(host.SimpleFont());
    nameBox->maxChars = kMaxNameLength;
    // The default text is cut to the same eight characters that the box allows for typing.
    const std::wstring initial = host.GetText(kDefaultNameText).substr(0, kMaxNameLength);
    EditAllowText(kNameBoxId, initial);
    nameBox->SetText(initial);
    ShowWidgets(false);
}

CCreateUserDialog::~CCreateUserDialog() = default;

std::vector<Widget*> CCreateUserDialog::Widgets() const
{
    return {okButton.get(), closeButton.get(), nameBox.get()};
}

void CCreateUserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    PlaceCentred(*okButton, y + 190);
    PlaceCloseButton();
    nameBox->Resize(x + 45, y + 87, width - 40, 25);
    // The snapshot comes last because it captures the widgets at the places set above.
    TakeFirstSnapshot();
}

void CCreateUserDialog::AddedToManager(WidgetManager* newManager)
{
    CFrontEndDialog::AddedToManager(newManager);
    newManager->SetFocus(nameBox.get());
    // Together with the cursor at the end, this makes the selection span the whole default name.
    nameBox->hilite = 0;
    nameBox->cursor = static_cast<int>(nameBox->text.size());
}

void CCreateUserDialog::DrawContent(Graphics& graphics)
{
    graphics.DrawImageAt(componentImage, 0, 0);
    graphics.DrawImageAt(host.GetImage(kEntryField, true), 45, 80);
    if (nameTaken && host.SimpleFont())
    {
        graphics.SetTextFont(host.SimpleFont());
        graphics.SetDrawColor(Color(0, 0, 0));
        graphics.DrawWrappedText(host.GetText(kNameTakenText), Rect(35, 140, width - 70, height),
                                 Graphics::kFontLineSpacing, 0);
    }
}

void CCreateUserDialog::Update()
{
    MarkDirty();
    CDialog::Update();
    if (finished || !host.IsActive())
        return;
    StepZoom();
    // While the dialog is open, focus that has gone elsewhere is brought back to the name box.
    if (IsOpen() && manager && manager->focusWidget != nameBox.get())
        manager->SetFocus(nameBox.get());
}

void CCreateUserDialog::Finish()
{
    // The list is refilled only if the profile was really added; the cast gives null when the user
    // manager is not open.
    if (createRequested && host.Profiles().AddProfile(nameBox->text))
        if (auto* list =
                dynamic_cast<CUserManagerDialog*>(host.FindGameDialog(CDialog::kUserManagerDialog)))
            list->RefillList();
    host.RemoveGameDialog(this);
}

void CCreateUserDialog::ButtonReleased(int id)
{
    // Once closing has begun, further presses are ignored, so the first choice stands.
    if (zoom.Closing() || (id != kOkId && id != kCloseId))
        return;
    host.PlaySound(kClickSound, false);
    (id == kOkId ? createRequested : cancelRequested) = true;
    Close();
}

bool CCreateUserDialog::EditAllowKey(int id, int key)
{
    // Enter acts as OK only while OK is enabled. The name box and OK share the id 1, but one is an
    // edit id and the other a button id.
    if (id == kNameBoxId && key == EditWidget::kKeyEnter && !okButton->disabled)
        ButtonReleased(kOkId);
    return true;
}

bool CCreateUserDialog::EditAllowChar(int id, wchar_t character)
{
    return id != kNameBoxId || UserProfile::IsValidName(std::wstring(1, character));
}

bool CCreateUserDialog::EditAllowText(int id, const std::wstring& text)
{
    if (id != kNameBoxId)
        return true;
    // Names with control characters (pasted ones too) would not survive the profile file.
    if (!text.empty() && !UserProfile::IsValidName(text))
        return false;
    if (text.empty())
        okButton->SetDisabled(true);
    else
    {
        // A taken name is still accepted as text, with OK disabled: if "Ann" exists, the player
        // can type through it to reach "Anna".
        nameTaken = host.Profiles().FindProfile(text) != nullptr;
        okButton->SetDisabled(nameTaken);
    }
    return true;
}

} // namespace Vorn
