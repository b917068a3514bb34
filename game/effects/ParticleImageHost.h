#pragma once

#include <memory>
#include <string>

namespace Vorn
{

class Image;
class MemoryImage;

// What the particle wrapper asks of the application: images for its atlases and the frame
// pictures it copies into them.
class ParticleImageHost
{
public:
    virtual ~ParticleImageHost() = default;

    // An empty image on the application's display.
    virtual std::unique_ptr<MemoryImage> MakeAtlasImage() = 0;
    // The picture of an extension-less path, decoded; null when it cannot be loaded.
    virtual std::unique_ptr<Image> LoadFramePicture(const std::string& path) = 0;
};

} // namespace Vorn
