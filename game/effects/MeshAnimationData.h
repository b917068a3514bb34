#pragma once

#include "game/effects/MeshKeyFrame.h"
#include "game/services/GameMath.h"

#include <string>
#include <vector>

namespace Vorn
{

// What an animation file holds, shared by every animation played from it: the speed in key
// frames per second (0 or more), at least one key frame, and 3 texture coordinates per
// triangle (file order).
struct MeshAnimationData
{
    std::string path;
    float speed = 0;
    std::vector<MeshKeyFrame> keyFrames;
    std::vector<FloatPoint> textureCoordinates;
    int triangleCount = 0;
};

} // namespace Vorn
