#pragma once

#include "framework/core/Rect.h"

#include <string>

namespace Vorn
{

class Font;
class Graphics;
class Image;

// One digit of the account book or one figure of the results line: its box (where a click
// takes it and where its strike frame is drawn), from textX on and round the text's baseline,
// with the text drawn in its middle; its value, whether it is struck out, and the blinking of a
// new result figure, which stays readable while it blinks (it dims, never vanishes).
class BalanceEntry
{
public:
    static constexpr int kWidth = 30;
    // The box reaches this far above the baseline and below it.
    static constexpr int kAbove = 36;
    static constexpr int kBelow = 6;
    static constexpr float kBlinkTime = 2.0f;
    static constexpr float kBlinkPhase = 0.25f;
    static constexpr float kDimAlpha = 96;

    BalanceEntry(const std::wstring& text, float textX, float textY, float alpha);

    // Two seconds of blinking from Blink().
    void Update();
    // Starts the blinking.
    void Blink();
    // Fully in view, not blinking.
    void ShowWhole();
    // With the graphics' text font; showBox: the click box filled too (developer aid).
    void Draw(Graphics& graphics, Image* strike, bool showBox) const;
    // Where the text starts, drawn with the font: in the middle of the box.
    int TextLeft(Font& font) const;
    bool Contains(int px, int py) const;
    // The alpha its text is drawn with: dimmed in the blink's off phases.
    float DrawnAlpha() const;

    Rect rect;
    int value = 0;
    bool struck = false;
    float alpha = 255;
    float textX = 0;
    float textY = 0;
    std::wstring text;
    float blinkTime = 100;
    float blinkPhase = 0;
    bool visible = true;
};

} // namespace Vorn
