/*
 * Serves the resource manager's requests for pictures, sounds and fonts by passing them on to the
 * application. Pictures and fonts come back inside small wrapper objects that keep the shared
 * handle or the font with its glyph picture alive, and ImageOf and FontOf unwrap them again for
 * code that needs the real thing. Sound calls look up the sound manager each time and do without
 * it when there is none.
 */
#include "framework/app/AppResourceHost.h"

#include "framework/app/AppDisplay.h"
#include "framework/app/VornAppBase.h"
#include "framework/core/Paths.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/SharedImageHandle.h"
#include "framework/graphics/SysFont.h"
#include "framework/graphics/TextureSizes.h"
#include "framework/resources/ResourceImageOptions.h"
#include "framework/sound/SoundManager.h"

namespace Vorn
{

namespace
{

// A shared picture held for the resource manager.
class SharedResourceImage : public ResourceImage
{
public:
    explicit SharedResourceImage(const SharedImageHandle& shared) : handle(shared) {}

    // The accessors use the picture without a null check; GetSharedImage of the host wraps a
    // handle only after finding a picture in it.
    int32_t Width() const override { return handle.GetSharedImage()->width; }
    int32_t Height() const override { return handle.GetSharedImage()->height; }
    uint32_t* ArgbPixels() override { return handle.GetSharedImage()->ArgbPixels(); }
    void PixelsChanged() override { handle.GetSharedImage()->MarkPixelsChanged(); }

    void ApplyOptions(const ResourceImageOptions& options) override
    {
        // The picture is shared, so the options set here take effect for every holder of it, not
        // just for this wrapper.
        MemoryImage& image = *handle.GetSharedImage();
        image.discardPixels = options.purgeBits;
        image.wantPalette = options.palletize;
        // Each option contributes its own bit or zero, and the assignment replaces earlier hints
        // as a whole.
        image.textureHints = (options.minSubdivide ? TextureSizes::kPlainPowersOfTwo : 0) |
                             (options.a4r4g4b4 ? TextureSizes::kPrefer4444 : 0) |
                             (options.a8r8g8b8 ? TextureSizes::kNever565 : 0);
        // Only a DDImage has the surface setting; other kinds of image pass over it.
        if (auto* surfaceImage = dynamic_cast<DDImage*>(&image))
            surfaceImage->wantsSurface = options.ddSurface;
        image.SetCellLayout(options.columns, options.rows);
        // The kind None stores null, which also drops an animation left by earlier options.
        image.animation = options.animation.kind == ImageAnimation::None
                              ? nullptr
                              : std::make_unique<ImageAnimation>(options.animation);
        // Comes last, because it acts on the settings stored above.
        image.ReapplyStorageOptions();
    }

    SharedImageHandle handle;
};

// A font held for the resource manager, with the glyph picture it was made from. The
// picture is shared with the font's copies, which keep drawing from it.
class AppResourceFont : public ResourceFont
{
public:
    AppResourceFont(std::shared_ptr<Image> picture, std::unique_ptr<Font> made)
        : image(std::move(picture)), font(std::move(made)),
          bitmap(dynamic_cast<ImageFont*>(font.get()))
    {
    }

    // A font that is not an ImageFont has no bitmap to wait for and counts as loaded.
    bool IsLoaded() const override { return !bitmap || bitmap->IsLoaded(); }
    std::unique_ptr<ResourceFont> Clone() const override
    {
        // The font itself is duplicated while the picture is shared, so the picture lives until
        // the last copy is gone.
        return std::make_unique<AppResourceFont>(image, font->Clone());
    }
    void AddLayerTag(const std::string& tag) override
    {
        if (bitmap)
            bitmap->AddLayerTag(tag);
    }
    void BuildActiveLayers() override
    {
        if (bitmap)
            bitmap->BuildActiveLayers();
    }

    // The font goes before its picture.
    std::shared_ptr<Image> image;
    std::unique_ptr<Font> font;
    // Points into font and is null for other font kinds. It has to stay declared after font, since
    // members are initialised in declaration order and its initialiser reads font.
    ImageFont* bitmap;
};

} // namespace

AppResourceHost::AppResourceHost(VornAppBase& owner) : app(owner) {}

const SharedImageHandle& AppResourceHost::ImageOf(const ResourceImage& image)
{
    // The cast is unchecked: the image must be one that this host's GetSharedImage made. The
    // reference lasts as long as that wrapper.
    return static_cast<const SharedResourceImage&>(image).handle;
}

Font* AppResourceHost::FontOf(const ResourceFont& font)
{
    // The font remains owned by its wrapper, so the pointer must not be deleted or kept beyond it.
    return static_cast<const AppResourceFont&>(font).font.get();
}

bool AppResourceHost::Is3DAccelerated()
{
    return app.Is3DAccelerated();
}

std::unique_ptr<ResourceImage>
AppResourceHost::GetSharedImage(const std::string& path, const std::string& variant, bool& isNew)
{
    // Before the application has a display the result is null and isNew keeps its old value.
    if (!app.display)
        return nullptr;
    const SharedImageHandle handle = app.display->GetSharedImage(path, variant, &isNew);
    if (!handle.GetSharedImage())
        return nullptr;
    return std::make_unique<SharedResourceImage>(handle);
}

int AppResourceHost::GetFreeSoundId()
{
    SoundManager* sounds = app.GetSoundManager();
    // -1 stands for no sound manager; the caller has to test for it, because the other calls
    // convert the id to unsigned.
    return sounds ? sounds->GetFreeSoundId() : -1;
}

bool AppResourceHost::LoadSound(int id, const std::string& path)
{
    SoundManager* sounds = app.GetSoundManager();
    return sounds && sounds->LoadSound(unsigned(id), path);
}

void AppResourceHost::SetSoundBaseVolume(int id, double volume)
{
    if (SoundManager* sounds = app.GetSoundManager())
        sounds->SetBaseVolume(unsigned(id), volume);
}

void AppResourceHost::SetSoundBasePan(int id, int pan)
{
    if (SoundManager* sounds = app.GetSoundManager())
        sounds->SetBasePan(unsigned(id), pan);
}

void AppResourceHost::ReleaseSound(int id)
{
    if (SoundManager* sounds = app.GetSoundManager())
        sounds->ReleaseSound(unsigned(id));
}

std::unique_ptr<ResourceFont> AppResourceHost::MakeSystemFont(const std::string& face, int size,
                                                              bool bold, bool italic,
                                                              bool underline, bool shadow)
{
    // The Windows 9x family draws bold by drawing twice.
    const bool simulated = bold && IsWindows9x();
    auto font = std::make_unique<SysFont>(face, size, bold && !simulated, italic, underline);
    font->simulateBold = simulated;
    font->drawShadow = shadow;
    return std::make_unique<AppResourceFont>(nullptr, std::move(font));
}

std::unique_ptr<ResourceFont> AppResourceHost::MakeImageFont(const std::string& imagePath,
                                                             const std::string& textPath)
{
    // Takes ownership of the raw pointer at once, so the picture is freed if making the font
    // fails.
    std::shared_ptr<Image> image(app.LoadImageFromFile(imagePath, true));
    if (!image)
        return nullptr;
    // The font keeps using the plain pointer, so it is made before image is moved into the
    // wrapper; the move leaves the picture at the same address.
    auto font = std::make_unique<ImageFont>(image.get(), textPath);
    return std::make_unique<AppResourceFont>(std::move(image), std::move(font));
}

std::unique_ptr<ResourceFont> AppResourceHost::LoadImageFont(const std::string& descriptorPath)
{
    // The result is not null even for a descriptor that fails to load; IsLoaded tells the caller.
    // MakeImageFont, in contrast, returns null when its picture is missing.
    return std::make_unique<AppResourceFont>(nullptr,
                                             std::make_unique<ImageFont>(this, descriptorPath));
}

std::unique_ptr<Image> AppResourceHost::LoadImageFromFile(const std::string& path)
{
    // Turns the application's raw pointer into an owning one; a failed load gives an empty
    // pointer.
    return std::unique_ptr<Image>(app.LoadImageFromFile(path, true));
}

void AppResourceHost::ShowFatalError(const std::wstring& text)
{
    app.ShowFatalErrorW(text);
}

} // namespace Vorn
