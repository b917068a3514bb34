/*
 * Draws a two-state box and toggles it on a mouse press. MouseDown and SetChecked both store the
 * state, mark the widget dirty and tell the listener, which may be null; SetChecked tells it only
 * when asked, even if the state stays the same.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/CheckboxListener.h"

namespace Vorn
{

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : listener(listener), id(id), uncheckedImage(uncheckedImage), checkedImage(checkedImage)
{
    doFinger = true;
}

void Checkbox::Draw(Graphics& graphics)
{
    if (checkedRect.width == 0 && checkedImage != nullptr && uncheckedImage != nullptr)
    {
        graphics.DrawImageAt(checked ? checkedImage : uncheckedImage, 0, 0);
        return;
    }
    // A non-zero checkedRect width means both states are cells of uncheckedImage, so checkedImage
    // is not used here.
    if (checkedRect.width != 0 && uncheckedImage != nullptr)
    {
        graphics.DrawImagePart(uncheckedImage, 0, 0, checked ? checkedRect : uncheckedRect);
        return;
    }
    // The plain box is for a checkbox with no picture at all; a single picture without cells draws
    // nothing.
    if (checkedImage != nullptr || uncheckedImage != nullptr)
        return;
    graphics.SetDrawColor(outlineColor);
    graphics.FillRectangle(0, 0, width, height);
    graphics.SetDrawColor(insideColor);
    graphics.FillRectangle(1, 1, width - 2, height - 2);
    if (!checked)
        return;
    graphics.SetDrawColor(checkColor);
    graphics.DrawLineSegment(1, 1, width - 2, height - 2);
    graphics.DrawLineSegment(width - 1, 1, 1, height - 2);
}

void Checkbox::SetChecked(bool isChecked, bool notify)
{
    checked = isChecked;
    MarkDirty();
    if (notify && listener != nullptr)
        listener->CheckboxToggled(id, checked);
}

void Checkbox::MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    checked = !checked;
    MarkDirty();
    if (listener != nullptr)
        listener->CheckboxToggled(id, checked);
}

} // namespace Vorn
