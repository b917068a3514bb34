#pragma once

#include "game/effects/MP_Atlas.h"

#include <memory>
#include <string>

namespace Vorn
{
class MemoryImage;
class ParticleImageHost;
} // namespace Vorn

// An atlas held as a framework image, transparent until frames are copied in.
class MP_Atlas_WRAP : public MP_Atlas
{
public:
    // workFolder: where pictures stored in the particle file are written to be loaded.
    MP_Atlas_WRAP(int width, int height, Vorn::ParticleImageHost& host, std::string workFolder);
    ~MP_Atlas_WRAP() override;

    void LoadTexture(const Vorn::Platform::ParticleTexture* record, const char* folder) override;
    Vorn::MemoryImage* GetImage() const { return image.get(); }

private:
    // The picture's path, writing stored bytes to the work folder first.
    std::string PicturePath(const Vorn::Platform::ParticleTexture& record, const char* folder,
                            std::string& written) const;

    int width;
    int height;
    std::unique_ptr<Vorn::MemoryImage> image;
    Vorn::ParticleImageHost& host;
    std::string workFolder;
};
