#pragma once

#include <string>

namespace Vorn
{

// The text of a board's sliding help panel: it slides in during its first second, stays
// fully in view for its reading time (at least five seconds, longer for a long text) and
// slides out during the next second, then is gone. A message that replaces one on screen
// starts from where the panel is and gets its whole reading time.
struct PanelMessage
{
    static constexpr float kSlideIn = 1.0f;
    static constexpr float kSlideOut = 6.0f; // end of the stay of a short text
    static constexpr float kCharsPerSecond = 15.0f;
    static constexpr float kReadingStart = 2.0f; // seconds before the first word is read

    PanelMessage() = default;
    explicit PanelMessage(std::wstring text, const PanelMessage* replaced = nullptr);

    // Seconds from showing to the start of the slide out.
    float SlideOutStart() const { return slideOutStart; }
    float End() const { return slideOutStart + kSlideIn; }
    // 0 hidden above the screen .. 1 fully in view.
    float Shown() const;
    // Advances by a step; false once the message is gone.
    bool Advance(float seconds);

    float progress = 0; // seconds
    std::wstring text;

private:
    float slideOutStart = kSlideOut;
};

} // namespace Vorn
