#pragma once

#include <string>

namespace Vorn
{

// One key of the decode board's on-screen keyboard.
struct KeyboardKey
{
    bool used = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float textX = 0;
    float textY = 0;
    std::wstring letter;

    bool Contains(int px, int py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

} // namespace Vorn
