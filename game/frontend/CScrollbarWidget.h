#pragma once

#include "framework/widgets/ScrollbarWidget.h"

namespace Vorn
{

class Image;

// A scrollbar drawn as its thumb picture only; the profile list's own up and down buttons
// take the place of the arrows, which are never laid out.
class CScrollbarWidget : public ScrollbarWidget
{
public:
    CScrollbarWidget(int id, ScrollListener* listener, Image* thumb);

    void Draw(Graphics& graphics) override;
    int32_t GetThumbSize() override;
    int32_t ThumbWidth() const;

private:
    Image* thumb;
};

} // namespace Vorn
