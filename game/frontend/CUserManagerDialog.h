#pragma once

#include "framework/widgets/ListListener.h"
#include "framework/widgets/ScrollListener.h"
#include "game/frontend/CFrontEndDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class CScrollbarWidget;
class ListWidget;

// The profile list: every profile name in code-unit order with the active one selected, and
// buttons to make the selected profile active, create one, delete one or close.
class CUserManagerDialog : public CFrontEndDialog, public ListListener, public ScrollListener
{
public:
    static constexpr const char* kForm = "images/interface/user_manager_dialog/dialog_form";
    static constexpr const char* kScrollTrack = "images/interface/user_manager_dialog/scroll";
    static constexpr const char* kThumb = "images/interface/user_manager_dialog/traveler";
    static constexpr const char* kDeleteButton =
        "images/interface/user_manager_dialog/button_delete";
    static constexpr const char* kCreateButton =
        "images/interface/user_manager_dialog/button_create";
    static constexpr const char* kUpButton = "images/interface/user_manager_dialog/button_up";
    static constexpr const char* kDownButton = "images/interface/user_manager_dialog/button_down";
    static constexpr int kOkId = 1;
    static constexpr int kDeleteId = 2;
    static constexpr int kCreateId = 3;
    static constexpr int kCloseId = 4;
    static constexpr int kUpId = 5;
    static constexpr int kDownId = 6;
    static constexpr int kListId = 1;
    static constexpr int kScrollbarId = 1;
    static constexpr uint32_t kKeyEscape = 27;

    static CUserManagerDialog* Open(FrontEndHost& host);
    // Every picture the profile dialogs use.
    static std::vector<std::string> PicturePaths();

    CUserManagerDialog(FrontEndHost& host, Image* form);
    ~CUserManagerDialog() override;

    using CDialog::Resize;
    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void KeyDown(uint32_t key) override;
    void MouseDrag(int32_t px, int32_t py) override {}
    void ButtonReleased(int id) override;
    // The first line of the list shown.
    int ListScroll() const;
    void ListItemClicked(int id, int line, int clickCount) override;
    void ScrollChanged(int id, double value) override;

    // Fills the list from the profile store again (after a profile was created or deleted).
    void RefillList();

    ListWidget& List() { return *list; }
    CScrollbarWidget& Scrollbar() { return *scrollbar; }

protected:
    std::vector<Widget*> Widgets() const override;
    void DrawContent(Graphics& graphics) override;
    void Finish() override;

private:
    // The list a line up (-1) or down (1); the red cross at its end.
    void ScrollList(int step);
    std::unique_ptr<ButtonWidget> okButton;
    std::unique_ptr<ButtonWidget> deleteButton;
    std::unique_ptr<ButtonWidget> createButton;
    std::unique_ptr<ButtonWidget> upButton;
    std::unique_ptr<ButtonWidget> downButton;
    std::unique_ptr<ListWidget> list;
    std::unique_ptr<CScrollbarWidget> scrollbar;
};

} // namespace Vorn
