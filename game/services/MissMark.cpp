/*
 * Shows a short-lived mark whose whole state is a point, a text and an age. Show sets the age to
 * zero, Update adds to it, and Draw works out from it what is visible and how strongly. No step
 * switches the mark off: each part stops being drawn once the age passes its time. The cross and
 * the text run on the same age but end separately.
 */
#include "game/services/MissMark.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/services/GameGlobals.h"
#include "game/services/ReadingTime.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// The reason's box: below and to the right of the point, clear of the pointer's arrow.
constexpr int kReasonOffsetX = 18;
constexpr int kReasonOffsetY = 22;
constexpr int kPadding = 5;
constexpr int kEdge = 2;

} // namespace

void MissMark::Show(int atX, int atY, const std::wstring& why)
{
    x = atX;
    y = atY;
    reason = why;
    age = 0;
}

float MissMark::LifeTime() const
{
    // Worked out anew at each call, so dropping the reason cuts the life back to the cross's 0.8 s
    // and a mark older than that is gone at once.
    return reason.empty() ? kCrossTime : ReadingTime::Of(reason);
}

void MissMark::Update()
{
    if (Showing())
        age += gUpdateStep;
}

// Full until the last fade seconds, then linear: with lasts 5 and fade 0.3, an age of 4.85 leaves
// 0.15 s and gives about 127. The early return keeps the result from going negative.
int MissMark::Alpha(float lasts, float fade) const
{
    if (age >= lasts)
        return 0;
    const float left = lasts - age;
    return left >= fade ? 255 : static_cast<int>(255 * left / fade);
}

void MissMark::Draw(Graphics& graphics, Font* font, const ReasonPlace& place) const
{
    if (CrossShowing())
        DrawCross(graphics);
    if (font && !reason.empty() && Showing())
        DrawReason(graphics, *font, place);
}

void MissMark::DrawCross(Graphics& graphics) const
{
    // With the fade as long as the life, the cross starts to pale at once and is at half strength
    // after 0.4 s.
    const int alpha = Alpha(kCrossTime, kCrossTime);
    // Each stroke row by row, so that no pixel is blended twice: a dark edge, a red middle.
    const auto strokes = [&](int halfWidth, const Color& colour)
    {
        graphics.SetDrawColor(colour);
        for (int i = -kArm; i <= kArm; ++i)
        {
            graphics.FillRectangle(x + i - halfWidth, y + i, 2 * halfWidth + 1, 1);
            graphics.FillRectangle(x - i - halfWidth, y + i, 2 * halfWidth + 1, 1);
        }
    };
    // The wide dark stroke (9 pixels a row) must come first, as the red one (5 pixels) is laid
    // over it and leaves 2 dark pixels on either side.
    strokes(4, Color(60, 0, 0, alpha));
    strokes(2, Color(240, 40, 40, alpha));
}

void MissMark::DrawReason(Graphics& graphics, Font& font, const ReasonPlace& place) const
{
    const int alpha = Alpha(LifeTime(), kFadeTime);
    const int width = font.MeasureText(reason) + 2 * kPadding;
    const int height = font.Height() + 2 * kPadding;
    const int left = std::clamp(x + kReasonOffsetX, kEdge, gScreenWidth - kEdge - width);
    int top = y + kReasonOffsetY;
    // Above the point where it would run off the bottom.
    if (top + height > gScreenHeight - kEdge)
        top = y - kReasonOffsetY - height;
    Rect box(left, top, width, height);
    // The caller's rectangle is final: it is not clamped to the screen again, and the text follows
    // its corner.
    if (place)
        box = place(box);
    // The backing stays at three quarters of the text's alpha through the fade, 191 when the text
    // is at 255.
    graphics.SetDrawColor(Color(30, 10, 10, alpha * 3 / 4));
    graphics.FillRectangle(box.x, box.y, box.width, box.height);
    graphics.SetDrawColor(Color(255, 255, 255, alpha));
    graphics.SetTextFont(&font);
    // The ascent is added because the text is placed by its baseline, not by its top.
    graphics.DrawText(reason, box.x + kPadding, box.y + kPadding + font.Ascent());
}

} // namespace Vorn
