#pragma once

#include "framework/widgets/Widget.h"

namespace Vorn
{

class SliderListener;

// A value from 0 to 1 set by dragging a thumb picture along a three-cell track picture.
class Slider : public Widget
{
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    using Widget::MouseDown;
    using Widget::MouseUp;

    void Draw(Graphics& graphics) override;
    void MouseLeave() override;
    void MouseDown(int32_t px, int32_t py, int theClickCount) override;
    void MouseUp(int32_t px, int32_t py) override;
    void MouseDrag(int32_t px, int32_t py) override;

    // Clamped to 0..1 (not a number: 0); not reported to the listener.
    virtual void SetValue(double newValue);

    int32_t ThumbX() const;
    int32_t ThumbY() const;

    SliderListener* listener;
    double value = 0;
    int id;
    Image* trackImage;
    Image* thumbImage;
    bool dragging = false;
    int32_t dragOffsetX = 0;
    int32_t dragOffsetY = 0;
    bool horizontal = true;

private:
    int32_t ThumbWidth() const;
    int32_t ThumbHeight() const;
    void SetAppCursor(int number);
    void DrawTrack(Graphics& graphics);
};

} // namespace Vorn
