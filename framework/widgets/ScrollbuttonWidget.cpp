/*
 * Paints a raised or pressed button face and then a small triangular arrow on it, built from four
 * one-pixel strips. The pressed state changes the border and shifts the arrow by one pixel; id,
 * horizontal and arrowDirection together choose which way it points.
 */
#include "framework/widgets/ScrollbuttonWidget.h"

#include "framework/graphics/Graphics.h"

namespace Vorn
{

namespace
{

const Color kButtonFace(212, 212, 212);
const Color kButtonShadow(132, 132, 132);

} // namespace

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
{
}

void ScrollbuttonWidget::Draw(Graphics& graphics)
{
    graphics.SetDrawColor(kButtonFace);
    graphics.FillRectangle(0, 0, width, height);
    const bool pressed = IsButtonDown();
    if (pressed)
    {
        graphics.SetDrawColor(kButtonShadow);
        graphics.OutlineRectangle(0, 0, width - 1, height - 1);
    }
    else
    {
        graphics.SetDrawColor(Color::White);
        graphics.FillRectangle(1, 1, width - 2, 1);
        graphics.FillRectangle(1, 1, 1, height - 2);
        graphics.SetDrawColor(Color::Black);
        graphics.FillRectangle(0, height - 1, width, 1);
        graphics.FillRectangle(width - 1, 0, 1, height);
        graphics.SetDrawColor(kButtonShadow);
        graphics.FillRectangle(1, height - 2, width - 2, 1);
        graphics.FillRectangle(width - 2, 1, 1, height - 2);
    }
    graphics.SetDrawColor(disabled ? kButtonShadow : Color::Black);
    const int32_t p = pressed ? 1 : 0;
    const bool across = horizontal || arrowDirection == 3 || arrowDirection == 4;
    for (int32_t i = 0; i < 4; ++i)
    {
        // Strips are 1, 3, 5 and 7 pixels long, so strip 0 is the tip.
        const int32_t length = 2 * i + 1;
        if (!across)
        {
            // Id 0 points backward whatever arrowDirection says. With height 16, unpressed, the
            // rows run 6, 7, 8, 9 for up, and 9, 8, 7, 6 for down, which puts the tip at the
            // bottom.
            const bool down = id != 0 && arrowDirection != 1;
            const int32_t rowY = down ? (height - 4) / 2 - i + p + 3 : (height - 4) / 2 + i + p;
            graphics.FillRectangle(width / 2 - i + p - 1, rowY, length, 1);
        }
        else
        {
            const bool right = id != 0 && arrowDirection != 3;
            const int32_t columnX = right ? (width - 4) / 2 - i + p + 3 : (width - 4) / 2 + i + p;
            graphics.FillRectangle(columnX, height / 2 - i + p - 1, 1, length);
        }
    }
}

} // namespace Vorn
