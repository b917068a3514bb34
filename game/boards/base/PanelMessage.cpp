/*
 * Turns one clock, progress, into the panel's position; replacing a message or cutting it short
 * rewrites the clock so that the panel does not jump.
 */
#include "game/boards/base/PanelMessage.h"

#include <algorithm>

namespace Vorn
{

PanelMessage::PanelMessage(std::wstring message, const PanelMessage* replaced)
    : text(std::move(message))
{
    slideOutStart = kSlideIn + ReadingTime::Of(text);
    // The new text takes the panel where it is and slides in from there.
    if (replaced)
        progress = replaced->Shown() * kSlideIn;
}

float PanelMessage::Shown() const
{
    if (progress < kSlideIn)
        return std::max(progress, 0.0f) / kSlideIn;
    if (progress <= slideOutStart)
        return 1.0f;
    return std::max(0.0f, End() - progress) / kSlideIn;
}

void PanelMessage::SlideOutNow()
{
    if (progress > slideOutStart)
        return;
    const float shown = Shown();
    progress = std::max(progress, kSlideIn);
    // Back-dates the slide out to keep the position: at progress 0.4, progress becomes 1 and
    // slideOutStart 0.4, so End is 1.4 and Shown still gives 0.4.
    slideOutStart = progress - (1.0f - shown) * kSlideIn;
}

bool PanelMessage::Advance(float seconds)
{
    progress += seconds;
    return progress <= End();
}

} // namespace Vorn
