#pragma once

#include "framework/core/Rect.h"
#include "game/boards/comics/ComicFrameSpec.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class BoardObjectBudget;
class CDrawableObject;
class Graphics;

// A panel of a framed comic page on screen: the objects of its frame file fading in, clipped
// to the panel, and its speech bubbles. It is over a few seconds after its key-frame
// animations have finished.
class ComicFrame
{
public:
    static constexpr float kObjectFadeRate = 0.03f;
    static constexpr float kHoldSeconds = 3;
    static constexpr float kRestartClock = 1000;
    static constexpr float kBubbleFadeRate = 555;

    // Reads the "Object" children of the frame file (nothing when it cannot be read or is
    // past the board's budget).
    ComicFrame(const std::string& framePath, const Rect& clip, BoardObjectBudget& budget);
    ~ComicFrame();

    void AddBubble(const ComicBubble& bubble) { bubbles.push_back(bubble); }
    // One step; true once the panel is over.
    bool Update();
    // Completes the panel at once: every bubble fully shown, every animation at its end.
    void Restart();
    // Sets the clip to the panel (and leaves it so), draws the objects, then the bubbles.
    void Draw(Graphics& graphics);
    void DrawBubbles(Graphics& graphics);
    // Deletes the objects and the bubbles.
    void Clear();

    const std::vector<std::unique_ptr<CDrawableObject>>& Objects() const { return objects; }
    const std::vector<ComicBubble>& Bubbles() const { return bubbles; }
    const Rect& Clip() const { return clip; }
    float HoldClock() const { return holdClock; }
    float BubbleClock() const { return bubbleClock; }
    // The alpha of the bubble at that clock (0 before its start, at most 255).
    static int BubbleAlpha(const ComicBubble& bubble, float clock);

private:
    std::vector<std::unique_ptr<CDrawableObject>> objects;
    Rect clip;
    float holdClock = 0;
    float bubbleClock = 0;
    std::vector<ComicBubble> bubbles;
};

} // namespace Vorn
