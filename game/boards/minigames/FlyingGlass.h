#pragma once

#include "game/boards/base/CDrawableObject.h"

#include <memory>

namespace Vorn
{

// A glass sliding along a shelf of the shooting board; empty glasses are the targets.
struct FlyingGlass
{
    bool empty = false;
    std::unique_ptr<CDrawableObject> object;
    float speedX = 0; // pixels per update, negative to the left
    float speedY = 0;
};

} // namespace Vorn
