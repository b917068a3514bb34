/*
 * Turns a value between 0 and maxValue - pageSize into a draggable thumb and back, and reports
 * changes to a ScrollListener. Button steps, track presses and thumb drags all end in SetValue,
 * which relies on ClampValue for the range. ClampValue also enables, disables and, with auto-hide,
 * shows or hides the bar and its two buttons. While the mouse is held on the track, Update repeats
 * the paging with the pointer position that MouseDown and MouseDrag recorded. Pixel geometry is
 * computed afresh from the value, so drawing and hit testing agree.
 */
#include "framework/widgets/ScrollbarWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/ScrollbuttonWidget.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

const Color kTrack(232, 232, 232);
const Color kTrackPressed(48, 48, 48);
const Color kBarFace(212, 212, 212);
const Color kBarShadow(132, 132, 132);

// Rounds half up and truncates, saturating instead of overflowing; NaN gives 0.
int32_t RoundToPixels(double value)
{
    // Clamping would let NaN through, and converting that to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return int32_t(std::clamp(value + 0.5, -2147483648.0, 2147483647.0));
}

} // namespace

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener) : id(id), listener(listener)
{
    SetDisabled(true);
    // The ids 0 and 1 are what Step uses to tell the directions apart.
    upButton = new ScrollbuttonWidget(0, this);
    downButton = new ScrollbuttonWidget(1, this);
    upButton->SetDisabled(true);
    downButton->SetDisabled(true);
    AddWidget(upButton);
    AddWidget(downButton);
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveAllWidgets(true, false);
}

// Turning this on hides everything until the next ClampValue finds something to scroll. Turning it
// off leaves the visibility as it is.
void ScrollbarWidget::SetAutoHide(bool hide)
{
    autoHide = hide;
    if (!hide)
        return;
    SetVisible(false);
    upButton->SetVisible(false);
    downButton->SetVisible(false);
}

void ScrollbarWidget::SetMaxValue(double newMax)
{
    maxValue = newMax;
    // Shrinking the range can move the value: with page 10 and value 90, a new maximum of 50 gives
    // 40, and the listener is told.
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double newPage)
{
    pageSize = newPage;
    ClampValue();
    MarkDirty();
}

// Notifies the listener even if the value stays the same. When clamping changes the value,
// ClampValue has already reported it, so listeners must cope with hearing the same value twice.
void ScrollbarWidget::SetValue(double newValue)
{
    value = newValue;
    ClampValue();
    if (listener != nullptr)
        listener->ScrollChanged(id, value);
    MarkDirty();
}

void ScrollbarWidget::SetHorizontal(bool isHorizontal)
{
    horizontal = isHorizontal;
    upButton->horizontal = isHorizontal;
    downButton->horizontal = isHorizontal;
}

void ScrollbarWidget::ResizeScrollbar(int32_t newX, int32_t newY, int32_t newWidth,
                                      int32_t newHeight)
{
    Resize(newX, newY, newWidth, newHeight);
    if (horizontal)
    {
        upButton->Resize(0, 0, newHeight, newHeight);
        downButton->Resize(newWidth - newHeight, 0, newHeight, newHeight);
    }
    else
    {
        upButton->Resize(0, 0, newWidth, newWidth);
        downButton->Resize(0, newHeight - newWidth, newWidth, newWidth);
    }
}

bool ScrollbarWidget::AtBottom()
{
    // Being within one unit of the end counts: maximum 50, page 10 and value 39 is still the
    // bottom.
    return maxValue - pageSize - value <= 1;
}

void ScrollbarWidget::GoToBottom()
{
    value = maxValue - pageSize;
    ClampValue();
    SetValue(value);
}

void ScrollbarWidget::DrawBevelBox(Graphics& graphics, int32_t bx, int32_t by, int32_t bw,
                                   int32_t bh)
{
    graphics.SetDrawColor(kBarFace);
    graphics.FillRectangle(bx, by, bw, bh);
    graphics.SetDrawColor(Color::White);
    graphics.FillRectangle(bx + 1, by + 1, bw - 2, 1);
    graphics.FillRectangle(bx + 1, by + 1, 1, bh - 2);
    graphics.SetDrawColor(Color::Black);
    graphics.FillRectangle(bx, by + bh - 1, bw, 1);
    graphics.FillRectangle(bx + bw - 1, by, 1, bh);
    // Drawn after the white highlight, so the shadow takes the two corner pixels they share.
    graphics.SetDrawColor(kBarShadow);
    graphics.FillRectangle(bx + 1, by + bh - 2, bw - 2, 1);
    graphics.FillRectangle(bx + bw - 2, by + 1, 1, bh - 2);
}

int32_t ScrollbarWidget::GetTrackSize()
{
    // The buttons are square, so their width is also their length along a vertical bar. A height
    // of 200 with 16-pixel buttons leaves 168.
    return (horizontal ? width : height) - 2 * upButton->width;
}

int32_t ScrollbarWidget::GetThumbSize()
{
    // Nothing to scroll: no thumb, only the track.
    if (maxValue < pageSize)
        return 0;
    const int32_t track = GetTrackSize();
    if (!HasRoom())
        return track;
    // The thumb takes the page's share of the track: 168 * 5 / 20 = 42. The minimum keeps it large
    // enough to grab in long lists.
    return std::max(RoundToPixels(track * pageSize / maxValue), kMinThumbSize);
}

int32_t ScrollbarWidget::GetThumbPosition()
{
    if (!HasRoom())
        return upButton->width;
    const int32_t travel = GetTrackSize() - GetThumbSize();
    // The value is scaled to the track the thumb leaves free: with 126 pixels of travel, value 5
    // of 15 gives 42, plus a 16-pixel button makes 58.
    return RoundToPixels(travel * value / (maxValue - pageSize)) + upButton->width;
}

void ScrollbarWidget::ClampValue()
{
    const double old = value;
    if (std::isnan(value))
        value = 0;
    // The upper limit comes first, so that a page larger than the maximum, which makes this limit
    // negative, is corrected to 0 by the next check.
    if (value > maxValue - pageSize)
        value = maxValue - pageSize;
    if (value < 0 || std::isnan(value))
        value = 0;
    // Written as a negation so that a NaN maximum or page also counts as nothing to scroll.
    const bool nothingToScroll = !(maxValue > pageSize);
    SetDisabled(nothingToScroll);
    upButton->SetDisabled(nothingToScroll);
    downButton->SetDisabled(nothingToScroll);
    if (autoHide)
    {
        SetVisible(!nothingToScroll);
        upButton->SetVisible(!nothingToScroll);
        downButton->SetVisible(!nothingToScroll);
    }
    if (value != old && listener != nullptr)
        listener->ScrollChanged(id, value);
}

// The inverse of GetThumbPosition: pixel 58 gives 15 * (58 - 16) / 126 = 5. Positions beyond the
// track are left to SetValue to clamp. Without travel there is nothing to divide by.
void ScrollbarWidget::SetThumbPosition(int32_t position)
{
    const int32_t travel = GetTrackSize() - GetThumbSize();
    if (!HasRoom() || travel <= 0)
        return;
    SetValue((maxValue - pageSize) * (double(position) - upButton->width) / travel);
}

// Gives -1 before the thumb, 0 on it and 1 after it, along the bar's direction only. The 64-bit
// sum cannot overflow.
int ScrollbarWidget::ThumbHitTest(int32_t px, int32_t py)
{
    const int32_t along = horizontal ? px : py;
    const int32_t thumb = GetThumbPosition();
    if (along < thumb)
        return -1;
    if (int64_t(along) >= int64_t(thumb) + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::Step(int buttonId)
{
    SetValue(buttonId == 0 ? value - 1 : value + 1);
}

void ScrollbarWidget::ButtonPressed(int buttonId)
{
    repeatCount = 0;
    Step(buttonId);
}

void ScrollbarWidget::ButtonHeldTick(int buttonId)
{
    if (++repeatCount < 25)
        return;
    Step(buttonId);
    // The first repeat comes on the 25th tick; restarting at 24 then makes every further tick a
    // step.
    repeatCount = 24;
}

void ScrollbarWidget::MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    if (disabled)
        return;
    lastMouseX = px;
    lastMouseY = py;
    switch (ThumbHitTest(px, py))
    {
    case -1:
        SetValue(value - pageSize);
        trackPressMode = 1;
        repeatCount = 0;
        break;
    case 0:
        thumbDragging = true;
        // Remembering where the thumb was lets it follow the pointer from there instead of jumping
        // to it.
        dragStartThumb = GetThumbPosition();
        dragStartX = px;
        dragStartY = py;
        break;
    default:
        SetValue(value + pageSize);
        trackPressMode = 2;
        repeatCount = 0;
        break;
    }
}

void ScrollbarWidget::MouseDrag(int32_t px, int32_t py)
{
    // Uses the whole distance since the press, so rounding does not add up over many small moves.
    if (thumbDragging)
        SetThumbPosition(dragStartThumb + (horizontal ? px - dragStartX : py - dragStartY));
    lastMouseX = px;
    lastMouseY = py;
}

void ScrollbarWidget::MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    trackPressMode = 0;
    thumbDragging = false;
    MarkDirty();
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (trackPressMode == 0)
        return;
    const int towardPointer = trackPressMode == 1 ? -1 : 1;
    // Paging stops once the thumb reaches or passes the pointer, or the pointer leaves that side;
    // it takes a new press to start again.
    if (ThumbHitTest(lastMouseX, lastMouseY) != towardPointer)
    {
        trackPressMode = 0;
        MarkDirty();
        return;
    }
    if (++repeatCount > 24)
    {
        SetValue(value + towardPointer * pageSize);
        // The first repeat comes after 25 updates, later ones every 5, as the count climbs from 20
        // to 25.
        repeatCount = 20;
    }
}

void ScrollbarWidget::Draw(Graphics& graphics)
{
    const int32_t thumbSize = GetThumbSize();
    const int32_t thumbPosition = GetThumbPosition();
    const int32_t length = horizontal ? width : height;
    const int32_t across = horizontal ? height : width;
    const int32_t afterStart = thumbPosition + thumbSize;
    auto fill = [&](int32_t start, int32_t size)
    {
        if (horizontal)
            graphics.FillRectangle(start, 0, size, across);
        else
            graphics.FillRectangle(0, start, across, size);
    };
    graphics.SetDrawColor(trackPressMode == 1 ? kTrackPressed : kTrack);
    // Starts at 0, so it also covers the area under the first button. Without a thumb, this fill
    // and the last one meet and cover the whole bar.
    fill(0, thumbPosition);
    if (thumbSize > 0)
    {
        if (horizontal)
            DrawBevelBox(graphics, thumbPosition, 0, thumbSize, across);
        else
            DrawBevelBox(graphics, 0, thumbPosition, across, thumbSize);
    }
    graphics.SetDrawColor(trackPressMode == 2 ? kTrackPressed : kTrack);
    fill(afterStart, length - afterStart);
}

} // namespace Vorn
