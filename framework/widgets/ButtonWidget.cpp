/*
 * A push button that draws itself from pictures, or as a bevelled box when it has neither a normal
 * nor a down picture, and reports mouse events to a listener under its id. The mouse handlers
 * request repaints and notify the listener, while Update sends held ticks and moves overAlpha, the
 * opacity of the hover picture, up or down. Draw works out the pressed look and the label
 * position, then calls DrawPictures or DrawBevel; these shift the label when pressed and set its
 * color, so they must run before the text is drawn.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/SystemFontMaker.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// Indexed by GetColor below: 1 is the pressed label over pictures, 2 the dark edge, 3 the light
// edge, 4 the inner shadow and 5 the face. The constructor passes the row count, 6, by hand.
constexpr int kDefaultColors[][3] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212},
};

// Fades add up in steps such as 0.1; a sum that is 1 or 0 but for rounding is taken as such.
double SnapFade(double value)
{
    // Ten steps of 0.1 add up to 0.9999999999999999, which would still pass a test such as
    // overAlpha < 1.
    constexpr double kSlack = 1e-9;
    if (value > 1.0 - kSlack)
        return 1.0;
    if (value < kSlack)
        return 0.0;
    return value;
}

} // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : id(id), listener(listener)
{
    hasAlpha = true;
    SetColors(kDefaultColors, 6);
}

ButtonWidget::~ButtonWidget() = default;

void ButtonWidget::Update()
{
    Widget::Update();
    if (isDown && isOver && listener != nullptr)
        listener->ButtonHeldTick(id);
    // While the button is held with the mouse outside it, neither fade runs; fading out waits for
    // the release.
    if (!isOver && !isDown)
    {
        if (overAlpha > 0)
        {
            overAlpha =
                overAlphaSpeed > 0 ? SnapFade(std::max(overAlpha - overAlphaSpeed, 0.0)) : 0.0;
            MarkDirty();
        }
        return;
    }
    if (isOver && overAlphaFadeInSpeed > 0 && overAlpha < 1)
    {
        overAlpha = SnapFade(std::min(overAlpha + overAlphaFadeInSpeed, 1.0));
        MarkDirty();
    }
}

void ButtonWidget::EnsureFont(int32_t points)
{
    // Made at the first draw that has a label, then kept; a font given through SetFont is not
    // replaced.
    if (font == nullptr && !label.empty())
        font = SystemFontMaker::Make(SystemFontMaker::kFace, points);
}

void ButtonWidget::Draw(Graphics& graphics)
{
    if (buttonNoDraw)
        return;
    EnsureFont(10);
    // An inverted button looks pressed while it is up and raised while it is down.
    const bool pressed = IsButtonDown() != inverted;
    int32_t labelX = 0;
    int32_t labelY = 0;
    if (font != nullptr)
    {
        const int32_t labelWidth = font->MeasureText(label);
        // 0 centers, 1 aligns right, anything else left: a 40-wide label on a 100-wide button
        // starts at 30, 60 or 0.
        labelX = labelJustify == 0   ? (width - labelWidth) / 2
                 : labelJustify == 1 ? width - labelWidth
                                     : 0;
        const int32_t ascent = font->Ascent();
        // With an ascent of 12 and a height of 30 this is (12 + 30 - 2 - 1) / 2 = 19.
        labelY = (ascent + height - ascent / 6 - 1) / 2;
        graphics.SetTextFont(font.get());
    }
    if (normalImage != nullptr || downImage != nullptr)
        DrawPictures(graphics, pressed, labelX, labelY);
    else
        DrawBevel(graphics, pressed, labelX, labelY);
    graphics.DrawText(label, labelX, labelY);
}

void ButtonWidget::DrawPictures(Graphics& graphics, bool pressed, int32_t& labelX, int32_t& labelY)
{
    if (pressed)
    {
        // Without a down picture, the hover or normal one is drawn a pixel down and right, which
        // gives the pushed look.
        if (HasDown())
            DrawButtonImage(graphics, downImage, downRect, 0, 0);
        else if (HasOver())
            DrawButtonImage(graphics, overImage, overRect, 1, 1);
        else
            DrawButtonImage(graphics, normalImage, normalRect, 1, 1);
        graphics.SetDrawColor(GetColor(1));
        ++labelX;
        ++labelY;
        return;
    }
    if (disabled && HasDisabled())
        DrawButtonImage(graphics, disabledImage, disabledRect, 0, 0);
    else if (overAlpha > 0 && HasOver())
    {
        // The normal picture lies beneath until the hover one is opaque; at overAlpha 0.5 that one
        // is drawn with alpha 127.
        if (HasNormal() && overAlpha < 1)
            DrawButtonImage(graphics, normalImage, normalRect, 0, 0);
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, int32_t(overAlpha * 255)));
        DrawButtonImage(graphics, overImage, overRect, 0, 0);
        graphics.SetTintImages(false);
    }
    else if ((isOver || isDown) && HasOver())
        DrawButtonImage(graphics, overImage, overRect, 0, 0);
    else if (HasNormal())
        DrawButtonImage(graphics, normalImage, normalRect, 0, 0);
    graphics.SetDrawColor(LabelColor());
}

void ButtonWidget::DrawBevel(Graphics& graphics, bool pressed, int32_t& labelX, int32_t& labelY)
{
    if (!frameNoDraw)
    {
        graphics.SetDrawColor(GetColor(5));
        graphics.FillRectangle(0, 0, width, height);
        // Outer top-left edges, outer bottom-right edges, then the inner shadow line.
        graphics.SetDrawColor(GetColor(pressed ? 2 : 3));
        graphics.FillRectangle(0, 0, width - 1, 1);
        graphics.FillRectangle(0, 0, 1, height - 1);
        // Swapping the light and dark edges is what makes the box look sunken instead of raised.
        graphics.SetDrawColor(GetColor(pressed ? 3 : 2));
        graphics.FillRectangle(0, height - 1, width, 1);
        graphics.FillRectangle(width - 1, 0, 1, height);
        graphics.SetDrawColor(GetColor(4));
        if (pressed)
        {
            graphics.FillRectangle(1, 1, width - 3, 1);
            graphics.FillRectangle(1, 1, 1, height - 3);
        }
        else
        {
            graphics.FillRectangle(1, height - 2, width - 2, 1);
            graphics.FillRectangle(width - 2, 1, 1, height - 2);
        }
    }
    if (pressed)
    {
        ++labelX;
        ++labelY;
    }
    graphics.SetDrawColor(LabelColor());
}

void ButtonWidget::DrawButtonImage(Graphics& graphics, Image* image, const Rect& rect, int32_t px,
                                   int32_t py)
{
    // A rect with a width picks a part of normalImage, whichever picture was passed; image counts
    // when the width is 0.
    if (rect.width != 0)
        graphics.DrawImagePart(normalImage, px, py, rect);
    else
        graphics.DrawImageAt(image, px, py);
}

void ButtonWidget::SetFont(Font* newFont)
{
    // The button keeps its own clone; null lets EnsureFont make the system font at the next draw.
    font = newFont != nullptr ? newFont->Clone() : nullptr;
}

bool ButtonWidget::IsButtonDown()
{
    // Dragging off a held button makes it look released, and dragging back presses it again.
    return isDown && isOver && !disabled;
}

void ButtonWidget::SetDisabled(bool isDisabled)
{
    Widget::SetDisabled(isDisabled);
    if (HasDisabled())
        MarkDirty();
}

void ButtonWidget::RepaintOnHoverChange()
{
    if (isDown || HasOver() || GetColor(0) != GetColor(1))
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in speed overAlpha stays 0, and DrawPictures shows the hover picture at full
    // strength through isOver.
    if (overAlphaFadeInSpeed == 0 && overAlpha > 0)
        overAlpha = 0;
    RepaintOnHoverChange();
    if (listener != nullptr)
        listener->ButtonHoverEnter(id);
}

void ButtonWidget::MouseLeave()
{
    // With a fade-out speed but no fade-in, overAlpha is still 0 here and is raised to 1 so that
    // Update has something to fade: at 0.25 a step it is gone after four updates.
    if (overAlphaSpeed == 0 && overAlpha > 0)
        overAlpha = 0;
    else if (overAlphaSpeed > 0 && overAlpha == 0)
        overAlpha = 1;
    RepaintOnHoverChange();
    if (listener != nullptr)
        listener->ButtonHoverLeave(id);
}

void ButtonWidget::MouseMove(int32_t px, int32_t py)
{
    if (listener != nullptr)
        listener->ButtonHoverMove(id, px, py);
}

void ButtonWidget::MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    // Marked before the listener hears of it: the listener may delete the button.
    MarkDirty();
    // Button 1 is told apart by sign: its double click arrives as -2.
    if (listener != nullptr)
        listener->ButtonPressedClicks(id, buttonNum == 1 ? -clickCount : clickCount);
}

void ButtonWidget::MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    MarkDirty();
    const bool appFocused = manager == nullptr || manager->appHasFocus;
    // Releasing outside the button, or while the application lacks focus, cancels the click. A
    // button without a manager counts as focused.
    if (isOver && appFocused && listener != nullptr)
        listener->ButtonReleased(id);
}

} // namespace Vorn
