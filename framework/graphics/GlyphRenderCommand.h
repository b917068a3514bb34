#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"

namespace Vorn
{

class Image;

// One queued glyph draw of a bitmap font.
struct GlyphRenderCommand
{
    Image* image = nullptr;
    float x = 0.0f; // top-left before the drawing context's translation
    float y = 0.0f;
    Rect source;
    int32_t drawMode = -1; // -1 keeps the context's mode
    Color color;
    int32_t next = -1; // following command of the same order slot
};

} // namespace Vorn
