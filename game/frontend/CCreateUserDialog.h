#pragma once

#include "framework/widgets/EditListener.h"
#include "game/frontend/CFrontEndDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class EditWidget;

// The new-profile dialog: a name of at most eight characters, refused while empty or taken.
// It cannot be closed without a profile while the store is empty.
class CCreateUserDialog : public CFrontEndDialog, public EditListener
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

    using CDialog::Resize;
    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void ButtonReleased(int id) override;
    bool EditAllowKey(int id, int key) override;
    bool EditAllowChar(int id, wchar_t character) override;
    bool EditAllowText(int id, const std::wstring& text) override;

    EditWidget& NameBox() { return *nameBox; }
    DialogButton& OkButton() { return *okButton; }
    bool NameTaken() const { return nameTaken; }

protected:
    std::vector<Widget*> Widgets() const override;
    void DrawContent(Graphics& graphics) override;
    void Finish() override;

private:
    std::unique_ptr<DialogButton> okButton;
    bool nameTaken = false;
    std::unique_ptr<EditWidget> nameBox;
    bool createRequested = false;
    bool cancelRequested = false;
};

} // namespace Vorn
