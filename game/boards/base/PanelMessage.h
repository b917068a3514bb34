#pragma once

#include "game/services/ReadingTime.h"

#include <string>

namespace Vorn
{

// The text of a board's sliding help panel: it slides in during its first second, stays
// fully in view for its reading time and slides out during the next second, then is gone. A
// message that replaces one on screen starts from where the panel is and gets its whole
// reading time. A message about a close-up over the board goes when the close-up closes.
struct PanelMessage
{
    static constexpr float kSlideIn = 1.0f;

    PanelMessage() = default;
    explicit PanelMessage(std::wstring text, const PanelMessage* replaced = nullptr);

    // Seconds from showing to the start of the slide out.
    float SlideOutStart() const { return slideOutStart; }
    float End() const { return slideOutStart + kSlideIn; }
    // 0 hidden above the screen .. 1 fully in view.
    float Shown() const;
    // Advances by a step; false once the message is gone.
    bool Advance(float seconds);
    // Starts the slide out now, from where the panel is.
    void SlideOutNow();

    float progress = 0; // seconds
    std::wstring text;
    const void* about = nullptr; // the close-up it speaks of (only compared), null for the board

private:
    float slideOutStart = kSlideIn + ReadingTime::kShortest;
};

} // namespace Vorn
