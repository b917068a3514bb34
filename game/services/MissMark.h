#pragma once

#include "framework/core/Rect.h"

#include <functional>
#include <string>

namespace Vorn
{

class Font;
class Graphics;

// What the player sees when a click or a drop is turned down: a red cross at the point that
// fades out within a moment and, where the game says why, a line of text beside it that stays
// its reading time. The game draws it in its own picture, so it shows with the picture
// cursors and with the system pointer alike.
class MissMark
{
public:
    static constexpr float kCrossTime = 0.8f;
    // The reason fades out over its last kFadeTime; the cross fades all its life, so that it
    // reads as a flash and never stands over what lies under it.
    static constexpr float kFadeTime = 0.3f;
    static constexpr int kArm = 16; // the cross reaches this far from the point
    // Said beside the mark when a held item is used where nothing takes it.
    static constexpr int kItemRefusedText = 226;

    // Where the reason's box goes, handed the box beside the point (its place and size).
    using ReasonPlace = std::function<Rect(const Rect& box)>;

    // A new mark replaces the one showing.
    void Show(int atX, int atY, const std::wstring& why = {});
    // The words go at once; the cross keeps its moment.
    void DropReason() { reason.clear(); }
    // One update step (0.01 s).
    void Update();
    // The cross while it lasts and the reason (in the font) while it lasts, its box where place
    // puts it (beside the point without one); nothing once gone.
    void Draw(Graphics& graphics, Font* font, const ReasonPlace& place = {}) const;

    bool Showing() const { return age < LifeTime(); }
    bool CrossShowing() const { return age < kCrossTime; }
    int X() const { return x; }
    int Y() const { return y; }
    const std::wstring& Reason() const { return reason; }

private:
    float LifeTime() const;
    // For a part that lasts that long: 255 down to 0 over the last fade seconds.
    int Alpha(float lasts, float fade) const;
    void DrawCross(Graphics& graphics) const;
    void DrawReason(Graphics& graphics, Font& font, const ReasonPlace& place) const;

    int x = 0;
    int y = 0;
    std::wstring reason;
    float age = kCrossTime; // nothing showing
};

} // namespace Vorn
