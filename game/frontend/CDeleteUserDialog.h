/*
 * Declares a dialog that keeps a profile's name until its closing zoom ends, then deletes that
 * profile if asked to.
 */
#pragma once

#include "game/frontend/CFrontEndDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

// The question before a profile is deleted.
class CDeleteUserDialog : public CFrontEndDialog
{
public:
    // ButtonReleased ignores ids other than these two.
    static constexpr int kDeleteId = 1;
    static constexpr int kCloseId = 2;
    static constexpr int kQuestionText = 210;

    static CDeleteUserDialog* Open(FrontEndHost& host, const std::wstring& profileName);

    CDeleteUserDialog(FrontEndHost& host, Image* form, std::wstring profileName);
    ~CDeleteUserDialog() override;

    using CDialog::Resize;
    void Update() override;
    void Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void ButtonReleased(int id) override;

    // The question: text 210 with the profile's name.
    std::wstring Question() const;
    DialogButton& DeleteButton() { return *deleteButton; }

protected:
    std::vector<Widget*> Widgets() const override;
    void DrawContent(Graphics& graphics) override;
    void Finish() override;

private:
    std::unique_ptr<DialogButton> deleteButton;
    // The dialog's own copy, used for both the question and the deletion, so the caller's string
    // need not outlive Open.
    std::wstring profileName;
    // Set when a button is pressed, read by Finish.
    bool deleteRequested = false;
};

} // namespace Vorn
