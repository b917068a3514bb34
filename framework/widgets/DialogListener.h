#pragma once

namespace Vorn
{

// Receives the presses and releases of a dialog's buttons.
class DialogListener
{
public:
    virtual ~DialogListener() = default;
    virtual void DialogButtonPressed(int dialogId, int buttonId) {}
    virtual void DialogButtonReleased(int dialogId, int buttonId) {}
};

} // namespace Vorn
