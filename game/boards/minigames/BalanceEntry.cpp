/*
 * Keeps one number's box, blink clock and drawing. Blink restarts the clock, Update runs it in
 * steps of 0.01 and flips visible, and Draw turns visible into an alpha through DrawnAlpha.
 */
#include "game/boards/minigames/BalanceEntry.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cwchar>

namespace Vorn
{

namespace
{

constexpr float kEntryStep = 0.01f;

} // namespace

// y is the text's baseline, not the box's top: a y of 90 gives a box from 54 up to, but not
// including, 96.
BalanceEntry::BalanceEntry(const std::wstring& entryText, float x, float y, float startAlpha)
    : rect(static_cast<int>(x), static_cast<int>(y) - kAbove, kWidth, kAbove + kBelow),
      value(static_cast<int>(std::wcstol(entryText.c_str(), nullptr, 10))), alpha(startAlpha),
      textX(x), textY(y), text(entryText)
{
}

void BalanceEntry::Blink()
{
    blinkTime = 0;
    blinkPhase = 0;
    visible = true;
}

void BalanceEntry::ShowWhole()
{
    alpha = 255;
    // A clock already at its end sends Update into its else branch, so no blink goes on.
    blinkTime = kBlinkTime;
    visible = true;
}

void BalanceEntry::Update()
{
    if (blinkTime < kBlinkTime)
    {
        blinkTime += kEntryStep;
        blinkPhase += kEntryStep;
        if (blinkPhase >= kBlinkPhase)
        {
            blinkPhase = 0;
            visible = !visible;
        }
    }
    else
        visible = true;
}

void BalanceEntry::Draw(Graphics& graphics, Image* strike, bool showBox) const
{
    Font* font = graphics.TextFont();
    if (!font)
        return;
    graphics.SetDrawColor(Color(0, 0, 0, static_cast<int32_t>(DrawnAlpha())));
    graphics.DrawText(text, TextLeft(*font), static_cast<int>(textY));
    if (showBox)
        graphics.FillRectangle(rect);
    if (struck && strike)
        graphics.DrawImageAt(strike, rect.x, rect.y);
}

int BalanceEntry::TextLeft(Font& font) const
{
    return rect.x + (rect.width - font.MeasureText(text)) / 2;
}

float BalanceEntry::DrawnAlpha() const
{
    // Taking the smaller value keeps an alpha already below kDimAlpha from growing brighter in the
    // off phase.
    return visible ? alpha : std::min(alpha, kDimAlpha);
}

bool BalanceEntry::Contains(int px, int py) const
{
    return rect.x <= px && px < rect.x + rect.width && rect.y <= py && py < rect.y + rect.height;
}

} // namespace Vorn
