#pragma once

#include <string>

namespace Vorn
{

class Image;

// What the game's services and effects ask of the running application: pictures of its
// image cache and whether drawing goes through the 3-D path.
class GameAppHost
{
public:
    virtual ~GameAppHost() = default;

    // A picture of the image cache; null when missing (reported when asked).
    virtual Image* GetImage(const std::string& path, bool report) = 0;
    virtual bool Is3DAccelerated() const = 0;
};

} // namespace Vorn
