#pragma once

#include "framework/widgets/ButtonWidget.h"

#include <functional>

namespace Vorn
{

// The mini-games' skip button: while it is locked (disabled) a left press on it is passed on
// with its screen point, so the board can say why nothing happens.
class SkipButton : public ButtonWidget
{
public:
    using LockedPress = std::function<void(int x, int y)>;

    SkipButton(int id, ButtonListener* listener, LockedPress whenLocked);

    void DisabledMouseDown(int32_t px, int32_t py, int clickCount) override;

private:
    LockedPress whenLocked;
};

} // namespace Vorn
