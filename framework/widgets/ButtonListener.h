#pragma once

namespace Vorn
{

// Receives a button's presses, releases, held ticks and hover under its id.
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;
    virtual void ButtonPressedClicks(int id, int clickCount) { ButtonPressed(id); }
    virtual void ButtonPressed(int id) {}
    virtual void ButtonReleased(int id) {}
    virtual void ButtonHeldTick(int id) {}
    virtual void ButtonHoverEnter(int id) {}
    virtual void ButtonHoverLeave(int id) {}
    virtual void ButtonHoverMove(int id, int x, int y) {}
};

} // namespace Vorn
