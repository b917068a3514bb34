#pragma once

#include "framework/widgets/Dialog.h"

namespace Vorn
{

class Image;

// The base of every game dialog: a modal framework dialog on a form picture that makes no
// buttons of its own (the game dialog adds its widgets). The application places and registers
// game dialogs under their fixed ids.
class CDialog : public Dialog
{
public:
    // The game's dialog ids.
    static constexpr int kFoundItemDialog = 0;
    static constexpr int kHelpDialog = 1;
    // Overlays queued at this priority are drawn above every dialog (dialogs draw at 1).
    static constexpr int kAboveDialogsOverlay = 2;
    static constexpr int kCrowBarGameDialog = 2;
    static constexpr int kIncreaseDialog = 3;
    static constexpr int kRepairLawnMowerDialog = 4;
    static constexpr int kCpcDialog = 5;
    static constexpr int kUserManagerDialog = 6;
    static constexpr int kCreateUserDialog = 7;
    static constexpr int kDeleteUserDialog = 8;
    static constexpr int kOptionsDialog = 9;

    CDialog(Image* formImage, int dialogId);

    // True once the dialog's closing animation has started.
    virtual bool IsClosing() = 0;
    // True while a click on the dialog does nothing (an animation runs).
    virtual bool IgnoresClicks() const { return false; }
    // Everything drawn before the dialog, overlays too, is dimmed first by DimBehind.
    void DrawAll(ModalFlags& flags, Graphics& graphics) override;

protected:
    // How much the screen under the dialog is darkened (0 none, 255 black).
    virtual float DimBehind() const { return 0; }
};

} // namespace Vorn
