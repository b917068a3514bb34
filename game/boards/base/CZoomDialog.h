#pragma once

#include "game/services/CDialog.h"
#include "game/services/DialogZoom.h"

#include <memory>
#include <string>

namespace Vorn
{

class DialogButton;
class Graphics;

// A game dialog on a paper form with a text and one OK button: it grows and fades in from
// its centre while it opens, shrinks and fades out while it closes (half a second each, drawn
// from a snapshot of the whole dialog), and closes on OK or on a click anywhere on the
// screen. The help and found-item dialogs are made of it.
class CZoomDialog : public CDialog
{
public:
    static constexpr int kOkButtonId = 1;
    static constexpr float kAnimationTime = 0.5f;
    static constexpr int kTextWidth = 400;
    static constexpr int kOkButtonRight = 105;
    static constexpr const char* kButtonImage = "images/interface/dialog_form/button";
    static constexpr const char* kButtonOverImage = "images/interface/dialog_form/button_over";
    static constexpr const char* kButtonDownImage = "images/interface/dialog_form/button_clicked";

    CZoomDialog(Image* formImage, int dialogId, std::wstring text);
    ~CZoomDialog() override;

    void AddedToManager(WidgetManager* newManager) override;
    void RemovedFromManager(WidgetManager* oldManager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    using CDialog::Resize;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    using CDialog::MouseDown;
    void MouseDown(int32_t px, int32_t py, int clickCount) override;
    void MouseDrag(int32_t /*px*/, int32_t /*py*/) override {}
    Rect GetInnerRect() const override;
    bool IsClosing() override { return zoom.Closing(); }
    // While it opens or closes.
    bool IgnoresClicks() const override;
    void ButtonReleased(int id) override;

    float GetAnimationTime() const { return zoom.Time(); }
    const std::wstring& GetText() const { return text; }
    DialogButton& OkButton() const { return *okButton; }

protected:
    // How far below the dialog's top the OK button lies (it is kOkButtonRight from the right).
    virtual int OkButtonTop() const = 0;
    // The dialog's own pictures and text over the form.
    virtual void DrawContent(Graphics& graphics) = 0;
    // The closing animation has ended; the dialog removes itself next.
    virtual void OnClosed() {}
    // OK was pressed and the closing animation starts.
    virtual void OnClosing() {}
    void DrawText(Graphics& graphics, int x, int y) const;

    std::wstring text;

private:
    void MakeSnapshot();
    float DimBehind() const override;

    DialogZoom zoom;
    bool snapshotMade = false;
    std::unique_ptr<DialogButton> okButton;
};

} // namespace Vorn
