#pragma once

#include "framework/widgets/Widget.h"

namespace Vorn
{

class CheckboxListener;

// A two-state toggle drawn from two pictures, two cells of one picture, or as a box.
class Checkbox : public Widget
{
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    using Widget::MouseDown;

    void Draw(Graphics& graphics) override;
    void MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount) override;

    virtual void SetChecked(bool isChecked, bool notify);
    virtual bool IsChecked() { return checked; }

    CheckboxListener* listener;
    int id;
    bool checked = false;
    Image* uncheckedImage;
    Image* checkedImage;
    Rect checkedRect;
    Rect uncheckedRect;
    Color outlineColor = Color::White;
    Color insideColor{80, 80, 80};
    Color checkColor{255, 255, 0};
};

} // namespace Vorn
