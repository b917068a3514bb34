#include "game/frontend/CDeleteUserDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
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
    : CDialog(form, kDeleteUserDialog), host(host), profileName(std::move(name))
{
    closeButton = std::make_unique<DialogButton>(nullptr, kCloseId, this);
    DressButton(*closeButton, host, CUserManagerDialog::kCloseButton);
    deleteButton = std::make_unique<DialogButton>(nullptr, kDeleteId, this);
    DressButton(*deleteButton, host, CUserManagerDialog::kDeleteButton);
    ShowButtons(false);
}

CDeleteUserDialog::~CDeleteUserDialog() = default;

std::wstring CDeleteUserDialog::Question() const
{
    return FormatTextWithString(host.GetText(kQuestionText), profileName);
}

void CDeleteUserDialog::ShowButtons(bool show)
{
    closeButton->SetVisible(show);
    deleteButton->SetVisible(show);
}

void CDeleteUserDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    PlaceWidget(*closeButton, x + width - 75, y + 8);
    PlaceWidget(*deleteButton, x + width / 2 - deleteButton->width / 2, y + 190);
    if (zoom.HasSnapshot())
        return;
    Graphics& graphics = zoom.NewSnapshot(width, height);
    DrawContent(graphics);
    zoom.Capture(*closeButton, x, y);
    zoom.Capture(*deleteButton, x, y);
}

void CDeleteUserDialog::AddedToManager(WidgetManager* newManager)
{
    CDialog::AddedToManager(newManager);
    newManager->AddWidget(deleteButton.get());
    newManager->AddWidget(closeButton.get());
}

void CDeleteUserDialog::RemovedFromManager(WidgetManager* oldManager)
{
    CDialog::RemovedFromManager(oldManager);
    oldManager->RemoveWidget(deleteButton.get());
    oldManager->RemoveWidget(closeButton.get());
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
    if (finished || !host.IsActive() || !zoom.Step())
        return;
    if (!zoom.Closing())
    {
        ShowButtons(true);
        return;
    }
    finished = true;
    if (deleteRequested)
    {
        host.Profiles().DeleteProfile(profileName);
        if (auto* list = dynamic_cast<CUserManagerDialog*>(host.FindGameDialog(kUserManagerDialog)))
            list->RefillList();
    }
    host.RemoveGameDialog(this);
}

void CDeleteUserDialog::Draw(Graphics& graphics)
{
    if (zoom.Running())
        zoom.Draw(graphics, width, height);
    else
        DrawContent(graphics);
}

void CDeleteUserDialog::ButtonReleased(int id)
{
    if (zoom.Closing() || (id != kDeleteId && id != kCloseId))
        return;
    host.PlaySound(CUserManagerDialog::kClickSound, false);
    deleteRequested = id == kDeleteId;
    ShowButtons(false);
    zoom.StartClosing();
}

} // namespace Vorn
