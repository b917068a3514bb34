/*
 * Runs a nested message loop for one dialog in a widget tree that lives on the stack. Each turn
 * hands the waiting messages to Dispatch, updates the tree, redraws if something was drawn, and
 * sleeps for a frame. The loop watches dialog.result, which Escape sets here and the dialog's own
 * code sets otherwise. Afterwards the application's widgets are marked dirty, so that they paint
 * over the place where the dialog was.
 */
#include "framework/app/ModalDialogLoop.h"

#include "framework/app/MouseButtonMessage.h"
#include "framework/app/VornAppBase.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/system/Clock.h"
#include "platform/window/VirtualKeys.h"

namespace Vorn
{

namespace
{

using namespace Platform;

// Hands one live message to the dialog's tree; false when it asks the program to close.
bool Dispatch(WidgetManager& tree, Dialog& dialog, const WindowMessage& message)
{
    switch (message.message)
    {
    case Msg::Close:
    case Msg::EndSession:
        return false;
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        // Tested before the tree sees the key, so a focused widget can't swallow Escape.
        if (message.wParam == VKey::Escape)
            dialog.result = ModalDialogLoop::kCancel;
        else
            tree.KeyDown(message.wParam);
        return true;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        tree.KeyUp(message.wParam);
        return true;
    case Msg::Char:
        if (message.wParam >= 32)
            tree.KeyChar(static_cast<wchar_t>(message.wParam));
        return true;
    case Msg::MouseWheel:
        // Whole notches only: a turn of two notches gives 2, half a notch gives 0.
        tree.MouseWheel(SignedHighWord(message.wParam) / WheelDelta);
        return true;
    default:
        break;
    }
    // The code below reads a mouse position from lParam, so messages outside the mouse range stop
    // here. True just means that the loop goes on.
    if (message.message < Msg::MouseMove || message.message > Msg::MButtonUp)
        return true;
    int x = SignedLowWord(message.lParam);
    int y = SignedHighWord(message.lParam);
    tree.RemapMouse(x, y);
    // The move comes before the button, so the tree knows the widget under the pointer when the
    // press arrives.
    tree.MouseMove(x, y);
    if (const MouseButtonMessage* button = MouseButtonMessage::Find(message.message))
    {
        if (button->down)
            tree.MouseDown(x, y, button->clicks);
        else
            tree.MouseUp(x, y, button->clicks);
    }
    return true;
}

} // namespace

int ModalDialogLoop::Run(VornAppBase& app, Dialog& dialog)
{
    WidgetManager tree(&app);
    tree.width = app.width;
    tree.height = app.height;
    const Rect shown = app.display ? app.display->PresentRect() : Rect(0, 0, app.width, app.height);
    tree.SetMouseRemap(shown, app.placement.width > 0 ? app.placement : shown);
    tree.SetScreenImage(app.display ? app.display->ScreenImage() : nullptr);
    // Centred: a 420 x 380 dialog in an 800 x 600 application goes to (190, 110).
    dialog.Resize((app.width - dialog.width) / 2, (app.height - dialog.height) / 2, dialog.width,
                  dialog.height);
    tree.AddWidget(&dialog);

    WindowSystem& windows = app.GetWindowSystem();
    WindowMessage closing;
    bool closeRequested = false;
    while (dialog.result == Dialog::kNoResult && !closeRequested && !app.shuttingDown)
    {
        WindowMessage message;
        // The result is tested before each message, so input that follows the closing key stays
        // queued for the application's own loop.
        while (dialog.result == Dialog::kNoResult && windows.PeekMessage(message))
            if (!Dispatch(tree, dialog, message))
            {
                closing = message;
                closeRequested = true;
                break;
            }
        tree.UpdateFrame();
        if (app.display && tree.DrawScreen())
            app.Redraw(nullptr);
        Platform::Sleep(static_cast<uint32_t>(app.frameTime));
    }
    // The dialog belongs to the caller and outlives this tree, so it must leave before the tree is
    // destroyed.
    tree.RemoveWidget(&dialog);
    app.GetWidgetManager()->MarkAllDirty();
    app.ResetFrameClock();
    if (closeRequested)
    {
        windows.PostMessage(closing);
        return kClosed;
    }
    // No result at this point means that the application began shutting down.
    return dialog.result == Dialog::kNoResult ? kClosed : dialog.result;
}

} // namespace Vorn
