#pragma once

#include "game/services/CDialog.h"
#include "game/services/DialogZoom.h"

#include <memory>
#include <string>

namespace Vorn
{

class DialogButton;
class FrontEndHost;

// The question before a profile is deleted.
class CDeleteUserDialog : public CDialog
{
public:
    static constexpr int kDeleteId = 1;
    static constexpr int kCloseId = 2;
    static constexpr int kQuestionText = 210;

    static CDeleteUserDialog* Open(FrontEndHost& host, const std::wstring& profileName);

    CDeleteUserDialog(FrontEndHost& host, Image* form, std::wstring profileName);
    ~CDeleteUserDialog() override;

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

    // The question: text 210 with the profile's name.
    std::wstring Question() const;
    DialogButton& DeleteButton() { return *deleteButton; }
    DialogButton& CloseButton() { return *closeButton; }

private:
    void DrawContent(Graphics& graphics);
    void ShowButtons(bool show);

    FrontEndHost& host;
    std::unique_ptr<DialogButton> closeButton;
    std::unique_ptr<DialogButton> deleteButton;
    std::wstring profileName;
    DialogZoom zoom;
    bool deleteRequested = false;
    bool finished = false;
};

} // namespace Vorn
