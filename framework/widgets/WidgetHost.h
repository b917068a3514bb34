#pragma once

#include "framework/widgets/DialogListener.h"

#include <string>

namespace Vorn
{

// What the widgets need of the application that shows them: the cursor, the clipboard,
// the loop a modal dialog waits in, dialog removal, the listener of dialog buttons and
// a few facts about the screen. The application implements it.
class WidgetHost : public DialogListener
{
public:
    virtual void SetCursor(int number) = 0;
    // Wide text carried whole, so any letters survive.
    virtual void CopyToClipboardW(const std::wstring& text) = 0;
    virtual std::wstring GetClipboardTextW() = 0;
    // One step of the main loop; false when the loop is to end.
    virtual bool StepLoop(bool* updated) = 0;
    // Removes the dialog and deletes it later; false when no dialog has the id.
    virtual bool RemoveDialogById(int id) = 0;
    virtual bool IsTabletPc() = 0;
    // The application's screen size.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The screen is drawn through the 3-D device.
    virtual bool IsScreen3D() = 0;

    // The host widgets reach; null while no application exists.
    static WidgetHost* Current() { return current; }
    static void SetCurrent(WidgetHost* host) { current = host; }

private:
    static inline WidgetHost* current = nullptr;
};

} // namespace Vorn
