#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Vorn
{

// A dialog's button: its component picture stretched as a nine-patch, pressed by an
// offset. Without a picture it is drawn as a plain button.
class DialogButton : public ButtonWidget
{
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics& graphics) override;

    Image* componentImage;
    int32_t pressOffsetX = 1;
    int32_t pressOffsetY = 1;
    int32_t labelOffsetX = 0;
    int32_t labelOffsetY = 0;

private:
    void DrawCells(Graphics& graphics, bool pressed);
};

} // namespace Vorn
