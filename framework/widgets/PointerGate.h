#pragma once

namespace Vorn
{

// What the application decides about each pointer event before the widgets hear of it: it
// learns where the pointer is, so that what it shows under the pointer follows every event
// and not only its own steps, and it may turn a press down while it is busy (the press then
// reaches no widget). Set on the widget manager that takes the application's input.
class PointerGate
{
public:
    virtual ~PointerGate() = default;

    // The pointer is at (x, y), application coordinates, for the event about to be handled.
    virtual void PointerAt(int x, int y) = 0;
    // True when a press at (x, y) is turned down; clickCount as the manager's MouseDown.
    virtual bool RefusesPress(int x, int y, int clickCount) = 0;
    // A press at (x, y) met a disabled widget, which is told next.
    virtual void PressOnDisabled(int /*x*/, int /*y*/) {}
};

} // namespace Vorn
