#pragma once

#include "framework/core/Rect.h"

#include <string>

namespace Vorn
{

class Graphics;
class Image;

// One digit of the account book or one figure of the results line: its click box above the
// text's baseline, its value, whether it is struck out, and the fade-in and blinking of a new
// result figure.
class BalanceEntry
{
public:
    static constexpr int kWidth = 34;
    static constexpr int kHeight = 45;
    static constexpr float kBlinkTime = 2.0f;
    static constexpr float kBlinkPhase = 0.25f;

    BalanceEntry(const std::wstring& text, float textX, float textY, float alpha);

    // The fade-in, then two seconds of blinking.
    void Update();
    // Fully in view at once, without fading in or blinking.
    void ShowWhole();
    // showBox: the click box filled too (developer aid).
    void Draw(Graphics& graphics, Image* strike, bool showBox) const;
    bool Contains(int px, int py) const;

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
