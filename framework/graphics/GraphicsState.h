/*
 * Holds the plain settings of a drawing context, so that saving or copying them is an ordinary
 * struct copy. The destination and font are pointers it does not own.
 */
#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/graphics/BlendMode.h"

namespace Vorn
{

class Font;
class Image;

// Everything a drawing context carries; copied member by member.
struct GraphicsState
{
    Image* destination = nullptr;
    float translateX = 0.0f;
    float translateY = 0.0f;
    Rect clip;
    Color color{0, 0, 0, 255};
    Font* font = nullptr;
    BlendMode blendMode = BlendMode::Normal;
    bool tintImages = false;
    bool nearestStretch = false;
    bool colorCodes = true;
    bool bilinear = false;
    bool is3DScreen = false;
};

} // namespace Vorn
