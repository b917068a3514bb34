#include "game/boards/minigames/SuitcaseItemSlot.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/minigames/ItemTray.h"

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

FloatPoint SuitcaseItemSlot::DrawBacks(Graphics& graphics, int index, int count) const
{
    Image* tile = BoardHost::Current().GetImage(ItemTray::kTileImage, true);
    const FloatPoint centre = carried ? FloatPoint{trayX, trayY} : object->GetPosition();
    if (!tile)
        return index == count - 1 ? centre : FloatPoint{};
    const int width = tile->Width();
    const float left = centre.x - static_cast<float>(width / 2);
    const float top = centre.y - static_cast<float>(tile->Height() / 2);
    graphics.DrawImageAtFloat(tile, left, top);
    if (index == 0)
        for (int k = 1; k <= ItemTray::kExtraTiles; ++k)
            graphics.DrawImageAtFloat(tile, left - static_cast<float>(k * width), top);
    if (index != count - 1)
        return {};
    for (int k = 1; k <= ItemTray::kExtraTiles; ++k)
        graphics.DrawImageAtFloat(tile, left + static_cast<float>(k * width), top);
    return centre;
}

} // namespace Vorn
