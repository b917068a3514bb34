#pragma once

#include "framework/resources/ResourceFont.h"
#include "framework/resources/ResourceImage.h"

#include <memory>
#include <string>

namespace Vorn
{

// What the resource manager needs of the application: shared pictures, slots of its
// sound manager and fonts. The application implements it with its image, sound and font
// code; the host outlives the manager.
class ResourceHost
{
public:
    virtual ~ResourceHost() = default;

    virtual bool Is3DAccelerated() = 0;

    // The shared picture of a file name (letter case folded) and variant, loaded by this
    // call when isNew is set; null when it does not load.
    virtual std::unique_ptr<ResourceImage>
    GetSharedImage(const std::string& path, const std::string& variant, bool& isNew) = 0;

    // A free sound id, or -1 when there is none.
    virtual int GetFreeSoundId() = 0;
    virtual bool LoadSound(int id, const std::string& path) = 0;
    virtual void SetSoundBaseVolume(int id, double volume) = 0;
    virtual void SetSoundBasePan(int id, int pan) = 0;
    virtual void ReleaseSound(int id) = 0;

    // A font of the system's font renderer; bold and the shadow as given.
    virtual std::unique_ptr<ResourceFont> MakeSystemFont(const std::string& face, int size,
                                                         bool bold, bool italic, bool underline,
                                                         bool shadow) = 0;
    // A bitmap font from a glyph picture and the text file describing it; null when the
    // picture does not load.
    virtual std::unique_ptr<ResourceFont> MakeImageFont(const std::string& imagePath,
                                                        const std::string& textPath) = 0;
    // A bitmap font from its descriptor file.
    virtual std::unique_ptr<ResourceFont> LoadImageFont(const std::string& descriptorPath) = 0;
};

} // namespace Vorn
