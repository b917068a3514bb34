/*
 * Holds one picture's position, tests points against its pixels and settles it on its target. The
 * owner shifts it with MoveBy, then TrySnap measures the distance to the target, plays a sound and
 * may set placed, which also ends the tint in Draw.
 */
#include "game/boards/minigames/PuzzlePiece.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/HitMask.h"
#include "game/services/SoundPlayer.h"

#include <cmath>

namespace Vorn
{

namespace
{

const Color kLooseTint(PuzzlePiece::kLooseShade, PuzzlePiece::kLooseShade, PuzzlePiece::kLooseShade,
                       255);

} // namespace

PuzzlePiece::PuzzlePiece(Image* image, float x, float y, float rightX, float rightY)
    : rightX(rightX), rightY(rightY), image(image), x(x), y(y)
{
    mask = HitMask::Of(image, nullptr, kHitAlpha);
}

bool PuzzlePiece::HitTest(float px, float py) const
{
    if (!image)
        return false;
    const int width = image->Width(), height = image->Height();
    if (px < x || px > x + static_cast<float>(width) || py < y ||
        py > y + static_cast<float>(height))
        return false;
    // Reached only for points within the picture's frame; a mask that no longer matches the
    // picture is fetched again before it is asked.
    if (!mask || !mask->IsOf(image, nullptr))
        mask = HitMask::Of(image, nullptr, kHitAlpha);
    return mask && mask->IsHit(static_cast<int>(px - x), static_cast<int>(py - y));
}

bool PuzzlePiece::TrySnap()
{
    const float dx = rightX - x, dy = rightY - y;
    // Strictly nearer: with a deviation of 6, an offset of 3 and 4 is 5 away and snaps, while 6
    // and 0 does not.
    const bool near = std::sqrt(dx * dx + dy * dy) < static_cast<float>(deviation);
    if (near)
    {
        x = rightX;
        y = rightY;
        placed = true;
    }
    BoardHost::Current().Sounds().PlaySound(near ? kRightSound : kWrongSound, false);
    return near;
}

void PuzzlePiece::Draw(Graphics& graphics) const
{
    if (!image)
        return;
    if (!placed)
    {
        graphics.SetTintImages(true);
        graphics.SetDrawColor(kLooseTint);
    }
    graphics.DrawImageAt(image, static_cast<int>(x), static_cast<int>(y));
    // The tint is a setting of the graphics object, so it is switched off here or it would stay on
    // for later images.
    graphics.SetTintImages(false);
}

void PuzzlePiece::MoveBy(float dx, float dy)
{
    x += dx;
    y += dy;
}

Rect PuzzlePiece::Box() const
{
    if (!image)
        return {};
    return {static_cast<int>(x), static_cast<int>(y), image->Width(), image->Height()};
}

void PuzzlePiece::MoveToRightPlace()
{
    x = rightX;
    y = rightY;
}

} // namespace Vorn
