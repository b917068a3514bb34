#pragma once

namespace Vorn
{

class Dialog;
class VornAppBase;

// Runs a dialog alone in a widget tree of its own, on live input, until it has a result:
// the modal loop of the dialogs shown during demo playback. The played-back widgets are
// neither updated nor given input meanwhile, so the run is not disturbed; the dialog is
// drawn over the last frame. A close request ends the dialog and is handed back to the
// application's own loop. Escape ends it as cancelled. Control characters (the clipboard
// keys) are not passed on: clipboard answers during playback belong to the recording.
class ModalDialogLoop
{
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kClosed = 0;

    // The dialog's result: its own, kCancel on Escape, kClosed on a close request.
    static int Run(VornAppBase& app, Dialog& dialog);
};

} // namespace Vorn
