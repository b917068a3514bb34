#pragma once

#include "game/services/GameMath.h"

#include <memory>
#include <string>

namespace Vorn
{

class CDrawableObject;
class Graphics;

// One icon of the item tray: the icon object, its place in the tray (kept while it is carried
// on the mouse) and whether it is carried.
class SuitcaseItemSlot
{
public:
    // Half the side of the square a click must fall into.
    static constexpr float kHitHalfSide = 45;

    explicit SuitcaseItemSlot(const std::string& imagePath);
    ~SuitcaseItemSlot();
    SuitcaseItemSlot(const SuitcaseItemSlot&) = delete;
    SuitcaseItemSlot& operator=(const SuitcaseItemSlot&) = delete;

    void Update();
    // Within the square around the icon's centre, edges included.
    bool HitTest(float x, float y) const;
    void MoveBy(float dx, float dy);
    void BeginDrag();
    void EndDrag();
    // Carried icons stay on the mouse; only their place to go back to changes.
    void SetTrayPosition(float x, float y);
    void Draw(Graphics& graphics) const;

    CDrawableObject& Object() const { return *object; }
    bool IsCarried() const { return carried; }
    FloatPoint TrayPosition() const { return {trayX, trayY}; }

private:
    std::unique_ptr<CDrawableObject> object;
    float trayX = 0;
    float trayY = 0;
    bool carried = false;
};

} // namespace Vorn
