#pragma once

#include "framework/core/Rect.h"

namespace Vorn
{

class CDrawableObject;

// One tear of the torn photo: its two ends and the board object whose pixels are its path.
struct TapeTear
{
    bool done = false;
    Rect endA;
    Rect endB;
    CDrawableObject* object = nullptr; // the board's; null when the level lacks it
};

} // namespace Vorn
