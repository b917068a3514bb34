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
    : CDialog(form, kCreateUserDialog), host(host)
{
    closeButton = std::make_unique<DialogButton>(nullptr, kCloseId, this);
    DressButton(*closeButton, host, CUserManagerDialog::kCloseButton);
    closeButton->SetDisabled(host.Profiles().GetProfileCount() == 0);
    okButton = std::make_unique<DialogButton>(nullptr, kOkId, this);
    DressButton(*okButton, host, CUserManagerDialog::kOkButton);
    okButton->SetDisabled(true);
    nameBox = std::make_unique<EditWidget>(kNameBoxId, this);
    nameBox->SetFont(host.SimpleFont());
    nameBox->maxChars = kMaxNameLength;
    const std::wstring initial = host.GetText(kDefaultNameText).substr(0, kMaxNameLength);
    EditAllowText(kNameBoxId, initial);
    nameBox->SetText(initial);
    ShowWidgets(false);
}

CCreateUserDialog::~CCreateUserDialog() = default;

void CCreateUserDialog::ShowWidgets(bool show)
{
    okButton->SetVisible(show);
    closeButton->SetVisible(show);
    nameBox->SetVisible(show);
}

void CCreateUserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    PlaceWidget(*okButton, x + width / 2 - okButton->width / 2, y + 190);
    PlaceWidget(*closeButton, x + width - 75, y + 8);
    nameBox->Resize(x + 45, y + 87, width - 40, 25);
    if (!zoom.HasSnapshot())
        TakeSnapshot();
}

void CCreateUserDialog::AddedToManager(WidgetManager* newManager)
{
    CDialog::AddedToManager(newManager);
    newManager->AddWidget(okButton.get());
    newManager->AddWidget(closeButton.get());
    newManager->AddWidget(nameBox.get());
    newManager->SetFocus(nameBox.get());
    nameBox->hilite = 0;
    nameBox->cursor = static_cast<int>(nameBox->text.size());
}

void CCreateUserDialog::RemovedFromManager(WidgetManager* oldManager)
{
    CDialog::RemovedFromManager(oldManager);
    oldManager->RemoveWidget(okButton.get());
    oldManager->RemoveWidget(closeButton.get());
    oldManager->RemoveWidget(nameBox.get());
}

void CCreateUserDialog::TakeSnapshot()
{
    Graphics& graphics = zoom.NewSnapshot(width, height);
    DrawContent(graphics);
    zoom.Capture(*okButton, x, y);
    zoom.Capture(*closeButton, x, y);
    zoom.Capture(*nameBox, x, y);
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
    if (zoom.Step())
    {
        if (zoom.Closing())
        {
            Finish();
            return;
        }
        ShowWidgets(true);
    }
    if (!zoom.Running() && !zoom.Closing() && manager && manager->focusWidget != nameBox.get())
        manager->SetFocus(nameBox.get());
}

void CCreateUserDialog::Finish()
{
    finished = true;
    if (createRequested && host.Profiles().AddProfile(nameBox->text))
        if (auto* list =
                dynamic_cast<CUserManagerDialog*>(host.FindGameDialog(CDialog::kUserManagerDialog)))
            list->RefillList();
    host.RemoveGameDialog(this);
}

void CCreateUserDialog::Draw(Graphics& graphics)
{
    if (zoom.Running())
        zoom.Draw(graphics, width, height);
    else
        DrawContent(graphics);
}

void CCreateUserDialog::ButtonReleased(int id)
{
    if (zoom.Closing() || (id != kOkId && id != kCloseId))
        return;
    host.PlaySound(CUserManagerDialog::kClickSound, false);
    (id == kOkId ? createRequested : cancelRequested) = true;
    zoom.StartClosing();
    TakeSnapshot();
}

bool CCreateUserDialog::EditAllowKey(int id, int key)
{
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
        nameTaken = host.Profiles().FindProfile(text) != nullptr;
        okButton->SetDisabled(nameTaken);
    }
    return true;
}

} // namespace Vorn
