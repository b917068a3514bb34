/*
 * Declares a scroll position held in value, maxValue and pageSize, with the drag and paging state
 * that has to last between mouse calls. As a Widget it takes mouse, update and draw calls; as a
 * ButtonListener it takes presses and hold ticks by button id. Scroll amounts are doubles, while
 * thumb and track measures are whole numbers.
 */
#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Vorn
{

class ScrollbuttonWidget;
class ScrollListener;

// Scrolls a range of values with two arrow buttons, a proportional thumb and paging by
// holding the track. Every value change is reported.
class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    static constexpr int32_t kMinThumbSize = 8;

    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    using Widget::MouseDown;
    using Widget::MouseUp;

    void Update() override;
    void Draw(Graphics& graphics) override;
    // Overriding this form hides the base's other MouseDown overloads, so the using-declarations
    // bring them back. The click-count form in Widget then forwards here: a count of -2 arrives as
    // button 1 with clickCount 2.
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount) override;
    void MouseDrag(int32_t px, int32_t py) override;

    virtual void SetAutoHide(bool hide);
    virtual void SetMaxValue(double newMax);
    virtual void SetPageSize(double newPage);
    virtual void SetValue(double newValue);
    virtual void SetHorizontal(bool isHorizontal);
    virtual void ResizeScrollbar(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight);
    virtual bool AtBottom();
    virtual void GoToBottom();
    virtual void DrawBevelBox(Graphics& graphics, int32_t bx, int32_t by, int32_t bw, int32_t bh);
    virtual int32_t GetTrackSize();
    virtual int32_t GetThumbSize();
    virtual int32_t GetThumbPosition();
    virtual void ClampValue();
    virtual void SetThumbPosition(int32_t position);
    virtual int ThumbHitTest(int32_t px, int32_t py);

    void ButtonPressed(int buttonId) override;
    void ButtonHeldTick(int buttonId) override;

    ScrollbuttonWidget* upButton;
    ScrollbuttonWidget* downButton;
    bool autoHide = false;
    int id;
    double value = 0;
    // HasRoom compares this with pageSize: 100 against a page of 20 can scroll, 20 against 20
    // cannot.
    double maxValue = 0;
    double pageSize = 0;
    bool horizontal = false;
    bool thumbDragging = false;
    int32_t dragStartThumb = 0;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    // 0 none, 1 paging backward, 2 paging forward.
    int trackPressMode = 0;
    int repeatCount = 0;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    ScrollListener* listener;

private:
    // Nothing to scroll: the thumb fills the track and cannot move.
    bool HasRoom() const { return maxValue > pageSize && maxValue > 0; }
    void Step(int buttonId);
};

} // namespace Vorn
