/*
 * Draws the scrollbar as one picture at the thumb position the base class gives; the picture's
 * height is also the thumb size, whatever the list's length.
 */
#include "game/frontend/CScrollbarWidget.h"

#include "framework/graphics/Graphics.h"
#include "game/frontend/FrontEndWidgets.h"

namespace Vorn
{

CScrollbarWidget::CScrollbarWidget(int id, ScrollListener* listener, Image* thumb)
    : ScrollbarWidget(id, listener), thumb(thumb)
{
}

void CScrollbarWidget::Draw(Graphics& graphics)
{
    graphics.DrawImageAt(thumb, 0, GetThumbPosition());
}

int32_t CScrollbarWidget::GetThumbSize()
{
    return PictureHeight(thumb);
}

int32_t CScrollbarWidget::ThumbWidth() const
{
    return PictureWidth(thumb);
}

} // namespace Vorn
