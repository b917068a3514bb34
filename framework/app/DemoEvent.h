#pragma once

#include <cstdint>

namespace Vorn
{

// A command of a demo stream that the application performs during playback.
struct DemoEvent
{
    enum class Kind
    {
        MouseMove,   // x, y
        MouseButton, // x, y, flag: down, value: clicks (1, 2, -1, -2, 3)
        Activation,  // flag: active
        Minimised,   // flag: minimised
        KeyDown,     // value: virtual-key code
        KeyUp,       // value: virtual-key code
        Character,   // value: the character
        Close,
        MouseEnter,
        MouseLeave,
        MouseWheel,  // value: notches
        DisplayMode, // flag: windowed, value: refresh rate
    };

    Kind kind = Kind::MouseMove;
    int x = 0;
    int y = 0;
    bool flag = false;
    int value = 0;
};

} // namespace Vorn
