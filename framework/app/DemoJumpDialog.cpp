/*
 * Builds a dialog with one text field and leaves its outcome in result as a ModalDialogLoop code.
 * The "Ok" button and Enter in the field lead to the same code; the caller then reads the typed
 * text through Text while the dialog still exists.
 */
#include "framework/app/DemoJumpDialog.h"

#include "framework/app/ModalDialogLoop.h"
#include "framework/graphics/Font.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/SystemFontMaker.h"
#include "framework/widgets/WidgetManager.h"

namespace Vorn
{

namespace
{

constexpr int32_t kJumpDialogWidth = 350;
constexpr int32_t kJumpDialogHeight = 150;
constexpr int32_t kEditTop = 56;
constexpr int32_t kEditHeight = 24;
constexpr int32_t kJumpDialogInset = 24;

// A field that takes any printable character, as a plain text field does ("1:30").
class TimeField : public EditWidget
{
public:
    using EditWidget::EditWidget;
    // 32 is the space, so just the control characters below it are turned away.
    bool IsWordChar(wchar_t character) override { return character >= 32; }
};

} // namespace

DemoJumpDialog::DemoJumpDialog(const std::wstring& text)
    : Dialog(nullptr, nullptr, 0, true, L"Jump To Time", L"", L"", kButtonsOkCancel),
      font(SystemFontMaker::Make("Tahoma", 8)), edit(std::make_unique<TimeField>(kEditId, this))
{
    // No outside listener is told of the buttons; ButtonReleased below turns them into a result.
    dialogListener = nullptr;
    firstButton->label = L"Ok";
    secondButton->label = L"Cancel";
    edit->SetFont(font.get());
    edit->maxChars = kMaxChars;
    edit->SetText(text);
    AddWidget(edit.get());
    // Comes after the field is created, since Resize places it too.
    Resize(0, 0, kJumpDialogWidth, kJumpDialogHeight);
}

DemoJumpDialog::~DemoJumpDialog()
{
    // The field belongs to this class and is destroyed before the base destructor runs, so the
    // base must let go of it first.
    RemoveWidget(edit.get());
}

void DemoJumpDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    Dialog::Resize(newX, newY, newWidth, newHeight);
    // At the initial width of 350 the field is 350 - 2 * 24 = 302 wide.
    if (edit)
        edit->Resize(kJumpDialogInset, kEditTop, newWidth - 2 * kJumpDialogInset, kEditHeight);
}

void DemoJumpDialog::AddedToManager(WidgetManager* newManager)
{
    Dialog::AddedToManager(newManager);
    // Focus is given through the manager, so this cannot be done in the constructor.
    newManager->SetFocus(edit.get());
}

void DemoJumpDialog::ButtonReleased(int buttonId)
{
    Dialog::ButtonReleased(buttonId);
    if (buttonId == kFirstButtonId)
        result = ModalDialogLoop::kOk;
    else if (buttonId == kSecondButtonId)
        result = ModalDialogLoop::kCancel;
}

void DemoJumpDialog::EditTextEntered(int id, const std::wstring& text)
{
    // The text is not kept here, as Text reads it from the field itself.
    result = ModalDialogLoop::kOk;
}

const std::wstring& DemoJumpDialog::Text() const
{
    return edit->text;
}

} // namespace Vorn
