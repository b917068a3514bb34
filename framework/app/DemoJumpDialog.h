#pragma once

#include "framework/widgets/Dialog.h"
#include "framework/widgets/EditListener.h"

#include <memory>
#include <string>

namespace Vorn
{

class EditWidget;
class Font;

// "Jump To Time": one line for a time before the end of the recording, "Ok" and "Cancel".
// Enter in the field confirms it.
class DemoJumpDialog : public Dialog, public EditListener
{
public:
    static constexpr int kEditId = 100;
    static constexpr int kMaxChars = 500;

    // The text the field starts with, selected.
    explicit DemoJumpDialog(const std::wstring& text);
    ~DemoJumpDialog() override;

    using Dialog::Resize;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void AddedToManager(WidgetManager* newManager) override;
    void ButtonReleased(int buttonId) override;
    void EditTextEntered(int id, const std::wstring& text) override;

    const std::wstring& Text() const;
    EditWidget& Edit() { return *edit; }

private:
    std::unique_ptr<Font> font;
    std::unique_ptr<EditWidget> edit;
};

} // namespace Vorn
