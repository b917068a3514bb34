/*
 * Paints a dialog's button from one nine-patch picture, used whole or split into a cell for each
 * state, with the label centred on top. A width in normalRect selects the cells, and a null
 * picture hands all drawing to ButtonWidget.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Vorn
{

namespace
{

constexpr int kButtonColors[][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

} // namespace

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), componentImage(componentImage)
{
    doFinger = true;
    SetColors(kButtonColors, 6);
}

void DialogButton::DrawCells(Graphics& graphics, bool pressed)
{
    const Rect whole(0, 0, width, height);
    // A disabled button without a disabled cell is drawn like an enabled one.
    if (disabled && disabledRect.width > 0 && disabledRect.height > 0)
        graphics.DrawNinePatchPart(componentImage, whole, disabledRect);
    else if (pressed)
        graphics.DrawNinePatchPart(componentImage, whole, downRect);
    else if (overAlpha > 0)
    {
        // The over cell fades in on top of the normal one: an overAlpha of 0.5 draws it with alpha
        // 127. At 1 the normal cell is skipped.
        if (overAlpha < 1)
            graphics.DrawNinePatchPart(componentImage, whole, normalRect);
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, int32_t(overAlpha * 255)));
        graphics.DrawNinePatchPart(componentImage, whole, overRect);
        graphics.SetTintImages(false);
    }
    else if (isOver)
        graphics.DrawNinePatchPart(componentImage, whole, overRect);
    else
        graphics.DrawNinePatchPart(componentImage, whole, normalRect);
}

void DialogButton::Draw(Graphics& graphics)
{
    if (buttonNoDraw)
        return;
    if (componentImage == nullptr)
    {
        ButtonWidget::Draw(graphics);
        return;
    }
    EnsureFont(12);
    const bool pressed = IsButtonDown();
    // With cells the picture stays still and only the label shifts when pressed; a whole picture
    // shifts together with its label.
    if (normalRect.width != 0)
    {
        DrawCells(graphics, pressed);
        if (pressed)
            graphics.TranslateBy(pressOffsetX, pressOffsetY);
    }
    else
    {
        if (pressed)
            graphics.TranslateBy(pressOffsetX, pressOffsetY);
        graphics.DrawNinePatch(componentImage, Rect(0, 0, width, height));
    }
    if (font != nullptr)
    {
        graphics.SetTextFont(font.get());
        graphics.SetDrawColor(LabelColor());
        const int32_t ascent = font->Ascent();
        const int32_t labelX = (width - font->MeasureText(label)) / 2 + labelOffsetX;
        // An ascent of 12, a height of 24 and a padding of 2 give a baseline of 31 / 2 = 15.
        const int32_t labelY =
            labelOffsetY + (ascent + height - ascent / 6 - font->AscentPadding() - 1) / 2;
        graphics.DrawText(label, labelX, labelY);
    }
    if (pressed)
        graphics.TranslateBy(-pressOffsetX, -pressOffsetY);
}

} // namespace Vorn
