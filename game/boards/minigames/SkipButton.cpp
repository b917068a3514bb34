/*
 * Passes left presses on the disabled button to a callback, adding the button's own position to
 * the point; an empty callback is skipped.
 */
#include "game/boards/minigames/SkipButton.h"

#include <utility>

namespace Vorn
{

SkipButton::SkipButton(int id, ButtonListener* listener, LockedPress whenLocked)
    : ButtonWidget(id, listener), whenLocked(std::move(whenLocked))
{
}

void SkipButton::DisabledMouseDown(int32_t px, int32_t py, int clickCount)
{
    const bool left = clickCount == 1 || clickCount == 2;
    if (left && whenLocked)
        whenLocked(x + px, y + py);
}

} // namespace Vorn
