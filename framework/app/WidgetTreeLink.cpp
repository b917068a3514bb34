/*
 * Turns button and key events into held bits and table entries, and scales pointer positions
 * between two stored rectangles.
 */
#include "framework/app/WidgetTreeLink.h"

namespace Vorn
{

int WidgetTreeLink::ButtonBitOf(int clicks)
{
    if (clicks < 0)
        return RightButton;
    return clicks == 3 ? MiddleButton : LeftButton;
}

void WidgetTreeLink::MouseMove(int x, int y)
{
    lastMouseX = x;
    lastMouseY = y;
}

void WidgetTreeLink::MouseDown(int x, int y, int clicks)
{
    lastMouseX = x;
    lastMouseY = y;
    heldButtons |= ButtonBitOf(clicks);
}

void WidgetTreeLink::MouseUp(int x, int y, int clicks)
{
    lastMouseX = x;
    lastMouseY = y;
    heldButtons &= ~ButtonBitOf(clicks);
}

void WidgetTreeLink::KeyDown(uint32_t key)
{
    // Keys beyond the table are ignored, here and in KeyUp.
    if (key < keys.size())
        keys[key] = true;
}

void WidgetTreeLink::KeyUp(uint32_t key)
{
    if (key < keys.size())
        keys[key] = false;
}

void WidgetTreeLink::SetMouseRemap(const Rect& from, const Rect& to)
{
    remapFrom = from;
    remapTo = to;
}

void WidgetTreeLink::RemapMouse(int& x, int& y) const
{
    // An empty source rectangle leaves the point unchanged and avoids dividing by zero.
    if (remapFrom.width <= 0 || remapFrom.height <= 0)
        return;
    // Multiplying first keeps precision: from width 800 to 640 with zero origins, 401 gives 256640
    // / 800 = 320.
    x = remapTo.x + (x - remapFrom.x) * remapTo.width / remapFrom.width;
    y = remapTo.y + (y - remapFrom.y) * remapTo.height / remapFrom.height;
}

} // namespace Vorn
