/*
 * Turns mouse positions into a value from 0 to 1 and draws the thumb at the matching place on its
 * track. A press on the thumb starts a drag, MouseDrag reports each changed value, and MouseUp
 * ends the drag and reports once more. The horizontal flag selects the axis throughout, and either
 * image may be null.
 */
#include "framework/widgets/Slider.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/SliderListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

double ClampUnit(double value)
{
    // The NaN test comes first because clamp compares, and each comparison with NaN is false, so
    // NaN would pass through.
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// `offset` over `span` as a value; nothing to travel gives 0.
double Fraction(int32_t offset, int32_t span)
{
    return span > 0 ? ClampUnit(double(offset) / double(span)) : 0.0;
}

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : listener(listener), id(id), trackImage(trackImage), thumbImage(thumbImage)
{
}

int32_t Slider::ThumbWidth() const
{
    return thumbImage != nullptr ? thumbImage->Width() : 0;
}

int32_t Slider::ThumbHeight() const
{
    return thumbImage != nullptr ? thumbImage->Height() : 0;
}

int32_t Slider::ThumbX() const
{
    // The thumb travels the width less its own size: width 100, thumb 20 and value 0.5 give 40.
    // The other axis is just centred.
    return horizontal ? int32_t((width - ThumbWidth()) * value) : (width - ThumbWidth()) / 2;
}

int32_t Slider::ThumbY() const
{
    return horizontal ? (height - ThumbHeight()) / 2 : int32_t((height - ThumbHeight()) * value);
}

void Slider::SetValue(double newValue)
{
    value = ClampUnit(newValue);
    MarkDirtyDeep();
}

void Slider::SetAppCursor(int number)
{
    if (WidgetHost* host = WidgetHost::Current())
        host->SetCursor(number);
}

// The click count is ignored, so all buttons act alike here. A press off the thumb sets the value
// without a report; the listener hears of it at MouseUp.
void Slider::MouseDown(int32_t px, int32_t py, int theClickCount)
{
    const int32_t along = horizontal ? px : py;
    const int32_t thumbStart = horizontal ? ThumbX() : ThumbY();
    const int32_t thumbLength = horizontal ? ThumbWidth() : ThumbHeight();
    if (along >= thumbStart && along < thumbStart + thumbLength)
    {
        // Keeps where the thumb was gripped, so it doesn't jump to the pointer on the first drag.
        dragging = true;
        (horizontal ? dragOffsetX : dragOffsetY) = along - thumbStart;
        return;
    }
    SetValue(Fraction(along, horizontal ? width : height));
}

void Slider::MouseDrag(int32_t px, int32_t py)
{
    if (!dragging)
        return;
    // Inverse of ThumbX and ThumbY: pointer 45, grip 5, width 100 and thumb 20 give 40 / 80 = 0.5.
    const double newValue = horizontal ? Fraction(px - dragOffsetX, width - ThumbWidth())
                                       : Fraction(py - dragOffsetY, height - ThumbHeight());
    // Past either end the clamped value stays the same, so the listener isn't called again.
    if (newValue == value)
        return;
    value = newValue;
    if (listener != nullptr)
        listener->SliderChanged(id, value);
    MarkDirtyDeep();
}

void Slider::MouseUp(int32_t px, int32_t py)
{
    dragging = false;
    SetAppCursor(0);
    if (listener != nullptr)
        listener->SliderChanged(id, value);
}

void Slider::MouseLeave()
{
    // During a drag the pointer may leave the widget; the cursor is then reset by MouseUp instead.
    if (!dragging)
        SetAppCursor(0);
}

void Slider::DrawTrack(Graphics& graphics)
{
    if (horizontal)
    {
        const int32_t cellWidth = trackImage->Width() / 3;
        const int32_t cellHeight = trackImage->Height();
        const int32_t top = (height - cellHeight) / 2;
        graphics.DrawImagePart(trackImage, 0, top, Rect(0, 0, cellWidth, cellHeight));
        // Guards the division below when the image is under three pixels wide.
        if (cellWidth > 0)
        {
            Graphics middle(graphics);
            middle.NarrowClip(cellWidth, top, width - 2 * cellWidth, cellHeight);
            // Width 100 with cells of 30 gives tiles at 30 and 60; the clip cuts the second at 70,
            // where the end cell starts.
            for (int32_t k = 1; k <= (width - cellWidth - 1) / cellWidth; ++k)
                middle.DrawImagePart(trackImage, cellWidth * k, top,
                                     Rect(cellWidth, 0, cellWidth, cellHeight));
        }
        graphics.DrawImagePart(trackImage, width - cellWidth, top,
                               Rect(2 * cellWidth, 0, cellWidth, cellHeight));
        return;
    }
    const int32_t cellWidth = trackImage->Width();
    const int32_t cellHeight = trackImage->Height() / 3;
    graphics.DrawImagePart(trackImage, 0, 0, Rect(0, 0, cellWidth, cellHeight));
    if (cellHeight > 0)
    {
        Graphics middle(graphics);
        middle.NarrowClip(0, cellHeight, cellWidth, height - 2 * cellHeight);
        for (int32_t k = 1; k <= (height - cellHeight - 1) / cellHeight; ++k)
            middle.DrawImagePart(trackImage, 0, cellHeight * k,
                                 Rect(0, cellHeight, cellWidth, cellHeight));
    }
    graphics.DrawImagePart(trackImage, 0, height - cellHeight,
                           Rect(0, 2 * cellHeight, cellWidth, cellHeight));
}

void Slider::Draw(Graphics& graphics)
{
    if (trackImage != nullptr)
        DrawTrack(graphics);
    if (thumbImage != nullptr)
        graphics.DrawImageAt(thumbImage, ThumbX(), ThumbY());
}

} // namespace Vorn
