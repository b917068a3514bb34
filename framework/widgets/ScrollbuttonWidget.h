#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Vorn
{

// The arrow button at either end of a scrollbar, drawn with fixed colours.
class ScrollbuttonWidget : public ButtonWidget
{
public:
    ScrollbuttonWidget(int id, ButtonListener* listener);

    void Draw(Graphics& graphics) override;

    bool horizontal = false;
    // 1 and 3 force the backward arrow, 3 and 4 make it horizontal.
    int arrowDirection = 0;
};

} // namespace Vorn
