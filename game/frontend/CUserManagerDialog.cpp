/*
 * Shows the stored profiles in a scrollable list and acts on the selected line. A click in the
 * list only moves the selection; the ok button is what makes that profile active, so the close
 * button and Escape leave the active one as it was. The arrows move the scrollbar, whose
 * ScrollChanged callback moves the list. While the store is empty, Update keeps the create-profile
 * dialog open on top.
 */
#include "game/frontend/CUserManagerDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/ListWidget.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/CDeleteUserDialog.h"
#include "game/frontend/CScrollbarWidget.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/story/ProfileManager.h"

#include <algorithm>

namespace Vorn
{

CUserManagerDialog* CUserManagerDialog::Open(FrontEndHost& host)
{
    auto* dialog = new CUserManagerDialog(host, host.GetImage(kForm, true));
    ShowDialogCentred(host, kUserManagerDialog, dialog);
    return dialog;
}

std::vector<std::string> CUserManagerDialog::PicturePaths()
{
    // The create-profile dialog's form and entry field are included, so this list serves both
    // dialogs.
    std::vector<std::string> paths = {kForm, kScrollTrack, kThumb, CCreateUserDialog::kForm,
                                      CCreateUserDialog::kEntryField};
    AddButtonPictures(
        paths, {kOkButton, kDeleteButton, kCreateButton, kCloseButton, kUpButton, kDownButton});
    // The name dialog disables these two.
    for (const char* base : {kOkButton, kCloseButton})
        paths.push_back(DisabledPicture(base));
    return paths;
}

CUserManagerDialog::CUserManagerDialog(FrontEndHost& host, Image* form)
    : CFrontEndDialog(host, form, kUserManagerDialog, kCloseId)
{
    const auto button = [&](int id, const char* pictures)
    {
        auto made = std::make_unique<ButtonWidget>(id, this);
        DressButton(*made, host, pictures);
        return made;
    };
    okButton = button(kOkId, kOkButton);
    deleteButton = button(kDeleteId, kDeleteButton);
    createButton = button(kCreateId, kCreateButton);
    upButton = button(kUpId, kUpButton);
    downButton = button(kDownId, kDownButton);
    list = std::make_unique<ListWidget>(kListId, host.SimpleFont(), this);
    list->justify = 1;
    list->drawOutline = false;
    scrollbar = std::make_unique<CScrollbarWidget>(kScrollbarId, this, host.GetImage(kThumb, true));
    ShowWidgets(false);
}

CUserManagerDialog::~CUserManagerDialog() = default;

std::vector<Widget*> CUserManagerDialog::Widgets() const
{
    return {okButton.get(), deleteButton.get(), createButton.get(), closeButton.get(),
            list.get(),     scrollbar.get(),    upButton.get(),     downButton.get()};
}

void CUserManagerDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    PlaceCentred(*okButton, 447);
    PlaceCentred(*deleteButton, 532);
    PlaceCentred(*createButton, 490);
    PlaceCloseButton();
    PlaceWidget(*upButton, x + 338, y + 65);
    PlaceWidget(*downButton, x + 338, y + 210);
    list->Resize(x + 35, y + 65, width - 90, 175);
    // The bar fills the space between the arrows: with arrows 26 high it runs from y + 91 to y +
    // 210, where the down button starts. The call names Widget's own Resize to bypass the
    // scrollbar's version, as this bar has no arrows to lay out.
    scrollbar->Widget::Resize(x + width - 56, y + 65 + upButton->height, scrollbar->ThumbWidth(),
                              171 - 2 * upButton->height);
}

void CUserManagerDialog::AddedToManager(WidgetManager* newManager)
{
    CFrontEndDialog::AddedToManager(newManager);
    // The list must know its scrollbar before it is filled, and the snapshot comes last so that it
    // is taken with the lines in place.
    list->scrollbar = scrollbar.get();
    RefillList();
    TakeSnapshot();
}

void CUserManagerDialog::RefillList()
{
    list->RemoveAll();
    const ProfileManager& profiles = host.Profiles();
    for (int i = 0; i < profiles.GetProfileCount(); ++i)
        list->AddLine(profiles.GetProfileName(i), true);
    const int selected = list->GetLineIdx(profiles.GetActiveUserName());
    list->SetSelect(selected);
    scrollbar->SetValue(std::max(selected - 4, 0));
}

void CUserManagerDialog::DrawContent(Graphics& graphics)
{
    graphics.DrawImageAt(componentImage, 0, 0);
    graphics.DrawImageAt(host.GetImage(kScrollTrack, true), 338, 65);
}

void CUserManagerDialog::Update()
{
    CDialog::Update();
    MarkDirty();
    if (finished || StepZoom() || !IsOpen())
        return;
    // The lookup keeps a new dialog from being opened on each update. If the name dialog goes away
    // with the store still empty, the next update opens it again.
    if (host.Profiles().GetProfileCount() == 0 && !host.FindGameDialog(kCreateUserDialog))
        CCreateUserDialog::Open(host);
}

void CUserManagerDialog::Finish()
{
    host.RemoveGameDialog(this);
}

void CUserManagerDialog::ButtonReleased(int id)
{
    host.PlaySound(kClickSound, false);
    const int selected = list->selectIdx;
    switch (id)
    {
    // The line's text is the profile name, which is the key for the store. Without a valid
    // selection ok just closes the dialog.
    case kOkId:
        if (selected >= 0 && selected < list->GetLineCount())
            host.Profiles().SetActiveUser(list->GetLine(selected));
        Close();
        break;
    case kCreateId:
        CCreateUserDialog::Open(host);
        break;
    case kDeleteId:
        // Deleting is left to a dialog of its own, which gets the name; nothing happens without a
        // valid selection.
        if (selected >= 0 && selected < list->GetLineCount())
            CDeleteUserDialog::Open(host, list->GetLine(selected));
        break;
    case kCloseId:
        Close();
        break;
    case kUpId:
        ScrollList(-1);
        break;
    case kDownId:
        ScrollList(1);
        break;
    default:
        break;
    }
}

int CUserManagerDialog::ListScroll() const
{
    return static_cast<int>(scrollbar->value);
}

void CUserManagerDialog::ScrollList(int step)
{
    const double before = scrollbar->value;
    scrollbar->SetValue(before + step);
    // The list at its end: the arrow has nothing to scroll.
    if (scrollbar->value == before)
        ShowMissAtPointer();
}

void CUserManagerDialog::KeyDown(uint32_t key)
{
    // Escape is ignored once the closing zoom runs, so Close is not started twice.
    if (key == kKeyEscape && !zoom.Closing())
        Close();
}

void CUserManagerDialog::ListItemClicked(int id, int line, int clickCount)
{
    // Further clicks of a double click are ignored, so a double click selects but does not
    // confirm.
    if (id == kListId && clickCount == 1)
        list->SetSelect(line);
}

void CUserManagerDialog::ScrollChanged(int id, double value)
{
    // The list is moved here, so dragging the thumb and pressing the arrows take the same path.
    if (id == kScrollbarId)
        list->ScrollChanged(kListId, value);
}

} // namespace Vorn
