#pragma once

#include "game/services/GameMath.h"

#include <vector>

namespace Vorn
{

// One key frame of a mesh animation. Offsets are fractions of the 1024 x 768 screen.
struct MeshKeyFrame
{
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float angle = 0; // degrees, 0..360
    float alpha = 1;
    std::vector<FloatPoint> vertexOffsets; // 3 per triangle, in file order
};

} // namespace Vorn
