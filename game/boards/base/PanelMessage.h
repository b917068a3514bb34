#pragma once

#include <string>

namespace Vorn
{

// The text of a board's sliding help panel: it slides in during its first second, stays
// until second 6 and slides out until second 7, then is gone. A message replaced while
// showing runs backwards from where it was, and is gone when it gets back to 0.
struct PanelMessage
{
    static constexpr float kSlideIn = 1.0f;
    static constexpr float kSlideOut = 6.0f;
    static constexpr float kEnd = 7.0f;

    float progress = 0; // seconds
    std::wstring text;
    int direction = 1; // 1 forward, -1 backward
};

} // namespace Vorn
