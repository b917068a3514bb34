#pragma once

#include <string>

namespace Vorn
{

// An object added to or removed from a level: level path, extension-less image path,
// position and render layer.
struct PlacedObjectRecord
{
    std::string level;
    std::string image;
    float x = 0;
    float y = 0;
    int layer = 254;
};

} // namespace Vorn
