#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <climits>
#include <memory>
#include <string>

namespace Vorn
{

class DialogButton;
class DialogListener;
class Font;

// A message box and the base of every dialog: a nine-patch picture or a default framed
// box, a header, wrapped lines, a footer and up to two buttons (ids 1000 and 1001) that
// live beside it at the top of the tree. It can be dragged and waited for.
class Dialog : public Widget, public ButtonListener
{
public:
    static constexpr int kFirstButtonId = 1000;
    static constexpr int kSecondButtonId = 1001;
    static constexpr int kNoResult = INT_MAX;

    // Button modes.
    static constexpr int kButtonsYesNo = 1;
    static constexpr int kButtonsOkCancel = 2;
    static constexpr int kButtonFooter = 3;

    Dialog(Image* componentImage, Image* buttonImage, int dialogId, bool isModal,
           const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
           int buttonMode);
    ~Dialog() override;

    using Widget::MouseDown;
    using Widget::MouseUp;
    using Widget::Resize;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void OnZOrderChanged() override;
    void SetColor(int index, const Color& color) override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseDrag(int32_t px, int32_t py) override;

    virtual void SetButtonFont(Font* newFont);
    virtual void SetHeaderFont(Font* newFont);
    virtual void SetLinesFont(Font* newFont);
    virtual int32_t GetPreferredHeight(int32_t forWidth);
    virtual bool IsModal() { return isModal; }
    virtual int WaitForResult(bool removeAfter);

    void ButtonPressed(int buttonId) override;
    void ButtonReleased(int buttonId) override;

    // The row of the shared default colour table (changed by dialogs made without a
    // button picture, which turn the button labels black for later dialogs too).
    static Color DefaultColor(int index);

    DialogListener* dialogListener = nullptr;
    Image* componentImage;
    std::unique_ptr<DialogButton> firstButton;
    std::unique_ptr<DialogButton> secondButton;
    std::wstring header;
    std::wstring footer;
    std::wstring lines;
    int buttonMode;
    std::unique_ptr<Font> headerFont;
    std::unique_ptr<Font> linesFont;
    int linesJustify = 0;
    int lineSpacingOffset = 0;
    int32_t buttonHeight = 24;
    Insets backgroundInsets;
    Insets contentInsets{24, 24, 24, 24};
    int32_t headerSpacing = 10;
    bool dragging = false;
    int32_t dragX = 0;
    int32_t dragY = 0;
    int dialogId;
    bool isModal;
    int result = kNoResult;
    int32_t buttonGap = 8;
    int32_t buttonSideInset = 0;

private:
    void EnsureFonts();
    void SetCursor(int number);
    template <typename Visit> void ForEachButton(Visit visit);
};

} // namespace Vorn
