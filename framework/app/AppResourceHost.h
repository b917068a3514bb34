#pragma once

#include "framework/graphics/FontHost.h"
#include "framework/resources/ResourceHost.h"

#include <memory>
#include <string>

namespace Vorn
{

class Font;
class SharedImageHandle;
class VornAppBase;

// The resource manager's host: pictures from the display's shared images, ids of the
// sound manager, system fonts and bitmap fonts, the glyph pictures of the latter loaded
// on the display. Without a display or a sound manager nothing of that kind loads.
class AppResourceHost : public ResourceHost, public FontHost
{
public:
    explicit AppResourceHost(VornAppBase& app);

    // What the resource manager hands out, as the application's own types.
    static const SharedImageHandle& ImageOf(const ResourceImage& image);
    static Font* FontOf(const ResourceFont& font);

    bool Is3DAccelerated() override;
    std::unique_ptr<ResourceImage> GetSharedImage(const std::string& path,
                                                  const std::string& variant, bool& isNew) override;

    int GetFreeSoundId() override;
    bool LoadSound(int id, const std::string& path) override;
    void SetSoundBaseVolume(int id, double volume) override;
    void SetSoundBasePan(int id, int pan) override;
    void ReleaseSound(int id) override;

    std::unique_ptr<ResourceFont> MakeSystemFont(const std::string& face, int size, bool bold,
                                                 bool italic, bool underline, bool shadow) override;
    std::unique_ptr<ResourceFont> MakeImageFont(const std::string& imagePath,
                                                const std::string& textPath) override;
    std::unique_ptr<ResourceFont> LoadImageFont(const std::string& descriptorPath) override;

    // Glyph pictures of font descriptors, and their errors.
    std::unique_ptr<Image> LoadImageFromFile(const std::string& path) override;
    void ShowFatalError(const std::wstring& text) override;

private:
    VornAppBase& app;
};

} // namespace Vorn
