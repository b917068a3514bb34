/*
 * Lends a tray icon to the mouse and brings it back. BeginDrag saves the icon's position as its
 * tray place, MoveBy carries it, and EndDrag returns it to that place, which SetTrayPosition may
 * have changed meanwhile.
 */
#include "game/boards/minigames/SuitcaseItemSlot.h"

#include "framework/graphics/Graphics.h"
#include "game/boards/base/CDrawableObject.h"

#include <cmath>

namespace Vorn
{

SuitcaseItemSlot::SuitcaseItemSlot(const std::string& imagePath)
    : object(std::make_unique<CDrawableObject>(imagePath))
{
}

SuitcaseItemSlot::~SuitcaseItemSlot() = default;

void SuitcaseItemSlot::Update()
{
    object->Update();
}

bool SuitcaseItemSlot::HitTest(float x, float y) const
{
    const FloatPoint centre = object->GetPosition();
    // The two axes are tested separately: an icon centred at x 100 takes clicks from 55 to 145.
    return std::fabs(x - centre.x) <= kHitHalfSide && std::fabs(y - centre.y) <= kHitHalfSide;
}

void SuitcaseItemSlot::MoveBy(float dx, float dy)
{
    object->MoveBy(dx, dy);
}

void SuitcaseItemSlot::BeginDrag()
{
    const FloatPoint centre = object->GetPosition();
    trayX = centre.x;
    trayY = centre.y;
    carried = true;
}

void SuitcaseItemSlot::EndDrag()
{
    object->SetPosition(trayX, trayY);
    carried = false;
}

void SuitcaseItemSlot::SetTrayPosition(float x, float y)
{
    trayX = x;
    trayY = y;
    if (!carried)
        object->SetPosition(x, y);
}

void SuitcaseItemSlot::Draw(Graphics& graphics) const
{
    object->DrawNow(graphics);
}

} // namespace Vorn
