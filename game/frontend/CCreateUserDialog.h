#pragma once

#include "framework/widgets/EditListener.h"
#include "game/services/CDialog.h"
#include "game/services/DialogZoom.h"

#include <memory>
#include <string>

namespace Vorn
{

class DialogButton;
class EditWidget;
class FrontEndHost;

// The new-profile dialog: a name of at most eight characters, refused while empty or taken.
// It cannot be closed without a profile while the store is empty.
class CCreateUserDialog : public CDialog, public EditListener
{
public:
    static constexpr const char* kForm = "images/interface/create_user_dialog/dialog_form";
    static constexpr const char* kEntryField = "images/interface/create_user_dialog/entryfield";
    static constexpr int kOkId = 1;
    static constexpr int kCloseId = 2;
    static constexpr int kNameBoxId = 1;
    static constexpr int kMaxNameLength = 8;
    static constexpr int kNameTakenText = 211;
    static constexpr int kDefaultNameText = 212;

    // Makes the dialog with its form picture and shows it centred.
    static CCreateUserDialog* Open(FrontEndHost& host);

    CCreateUserDialog(FrontEndHost& host, Image* form);
    ~CCreateUserDialog() override;

    using CDialog::MouseDown;
    using CDialog::Resize;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override {}
    bool IsClosing() override { return zoom.Closing(); }
    void ButtonReleased(int id) override;
    bool EditAllowKey(int id, int key) override;
    bool EditAllowChar(int id, wchar_t character) override;
    bool EditAllowText(int id, const std::wstring& text) override;

    EditWidget& NameBox() { return *nameBox; }
    DialogButton& OkButton() { return *okButton; }
    DialogButton& CloseButton() { return *closeButton; }
    bool NameTaken() const { return nameTaken; }

private:
    void DrawContent(Graphics& graphics);
    void TakeSnapshot();
    void ShowWidgets(bool show);
    void Finish();

    FrontEndHost& host;
    std::unique_ptr<DialogButton> closeButton;
    std::unique_ptr<DialogButton> okButton;
    bool nameTaken = false;
    std::unique_ptr<EditWidget> nameBox;
    DialogZoom zoom;
    bool createRequested = false;
    bool cancelRequested = false;
    bool finished = false;
};

} // namespace Vorn
