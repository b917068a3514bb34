/*
 * Connects the application with its display: calls from the application go down to one
 * DDInterface, and the display's questions about settings and state are answered from the
 * application's fields. Pictures are created on that display and returned as raw pointers or, when
 * shared, as handles. Images register in a live set guarded by the display's lock, and the walks
 * over all images start from that set. Construction and destruction follow a strict order, because
 * the shared pictures and the live images both depend on the display.
 */
#include "framework/app/AppDisplay.h"

#include "framework/app/VornAppBase.h"
#include "framework/core/CriticalLockGuard.h"
#include "framework/core/DebugOutput.h"
#include "framework/graphics/AdoptPicture.h"
#include "framework/graphics/DDImage.h"
#include "framework/resources/ImageLib.h"
#include "platform/device3d/SdlDevice3D.h"
#include "platform/display/SdlScreen.h"

#include <utility>
#include <vector>

namespace Vorn
{

// A device passed in stays the caller's and has to outlive this object; a missing one is replaced
// by an SDL device owned here. The display comes before the shared image map, which is built on
// its lock.
AppDisplay::AppDisplay(VornAppBase& owner, Platform::ScreenDevice* device,
                       Platform::Device3D* device3D)
    : app(owner)
{
    if (!device)
    {
        ownedScreen = std::make_unique<Platform::SdlScreen>();
        device = ownedScreen.get();
    }
    if (!device3D)
    {
        owned3D = std::make_unique<Platform::SdlDevice3D>();
        device3D = owned3D.get();
    }
    display = std::make_unique<DDInterface>(this, device, device3D);
    display->is3D = app.is3D;
    sharedImages = std::make_unique<SharedImageMap>(
        display->lock,
        [this](const std::string& fileName) -> MemoryImage*
        { return LoadImageFromFile(fileName, false); },
        [this]() -> MemoryImage* { return new DDImage(display.get()); });
    // The global host and display are filled in only when vacant, so a second AppDisplay leaves
    // the first one's in place. The destructor likewise clears them only if they are its own.
    if (!ImageHost::Current())
        ImageHost::SetCurrent(this);
    if (!DDInterface::current)
        DDInterface::current = display.get();
}

// The shared pictures go first, since their map was built on the display's lock. The display
// follows, and only then are the remaining images detached.
AppDisplay::~AppDisplay()
{
    // The display's own images unregister while it still exists.
    sharedImages.reset();
    display->Cleanup();
    if (DDInterface::current == display.get())
        DDInterface::current = nullptr;
    display.reset();
    // Images that outlive the application no longer report to it.
    for (MemoryImage* image : liveImages)
        image->app = nullptr;
    liveImages.clear();
    if (ImageHost::Current() == this)
        ImageHost::SetCurrent(nullptr);
}

int AppDisplay::Start(uint32_t window, bool windowed, bool use3D)
{
    // Set before StartDisplay so that the start already sees the requested mode.
    display->is3D = use3D;
    return int(display->StartDisplay(window, windowed));
}

std::string AppDisplay::ResultName(int result)
{
    return DisplayResultName(DisplayInitResult(result));
}

std::string AppDisplay::ErrorText()
{
    return display->errorText;
}

bool AppDisplay::Is3D()
{
    return display->is3D;
}

void AppDisplay::Set3D(bool on)
{
    display->is3D = on;
}

bool AppDisplay::Is3DTestPassed()
{
    return display->tester && display->tester->failureReason.empty();
}

bool AppDisplay::Is3DTestClean()
{
    return Is3DTestPassed() && display->tester->warning.empty();
}

bool AppDisplay::Is3DVerdictNew()
{
    return display->tester && display->tester->newVerdict;
}

bool AppDisplay::TakeTargetFailed()
{
    // Reads and clears in one step, so each failure is reported once. The flag is a static of
    // D3DInterface, not a member of this display.
    return std::exchange(D3DInterface::targetFailed, false);
}

int AppDisplay::RefreshRate()
{
    return display->refreshRate;
}

Rect AppDisplay::PresentRect()
{
    return display->presentRect;
}

Rect AppDisplay::DrawArea()
{
    return Rect(0, 0, display->drawWidth, display->drawHeight);
}

bool AppDisplay::Present()
{
    return display->Present();
}

DDImage* AppDisplay::ScreenImage()
{
    return display->ScreenImage();
}

void AppDisplay::SetVideoOnlyDraw(bool on)
{
    display->RenderInVideoMemory(on);
}

bool AppDisplay::ChangeCursorImage(Image* image)
{
    // An image that is not a MemoryImage turns into null here and so hides the cursor, just as
    // passing null does.
    return display->ChangeCursorImage(dynamic_cast<MemoryImage*>(image));
}

void AppDisplay::MoveCursor(int x, int y)
{
    display->MoveCursor(x, y);
}

bool AppDisplay::ShowCursorMove()
{
    return display->ShowCursorMove();
}

DDImage* AppDisplay::LoadImageFromFile(const std::string& path, bool recomputeAlpha)
{
    const std::unique_ptr<ImageLib::Image> picture = ImageLib::GetImage(path, true);
    // A decoded picture without pixels counts as a failed load.
    if (!picture || !picture->GetBits())
        return nullptr;
    return AdoptImage(*picture, path, recomputeAlpha);
}

DDImage* AppDisplay::AdoptImage(ImageLib::Image& picture, const std::string& path,
                                bool recomputeAlpha)
{
    // The caller receives a raw pointer and owns the image.
    auto* image = new DDImage(display.get());
    AdoptPicture(*image, picture, recomputeAlpha);
    image->filePath = path;
    return image;
}

DDImage* AppDisplay::CopyImageRect(Image* image, const Rect& rect)
{
    auto* copy = new DDImage(display.get());
    copy->Allocate(rect.width, rect.height);
    if (image)
    {
        // The source placed at (-x, -y), cut to both images.
        const Rect from = rect.Intersection(Rect(0, 0, image->width, image->height));
        if (from.width > 0 && from.height > 0)
            copy->BlitAt(image, from.x - rect.x, from.y - rect.y, from, Color::White,
                         BlendMode::Normal);
        image->CopyCellLayoutTo(*copy);
    }
    return copy;
}

DDImage* AppDisplay::CopyImage(Image* image)
{
    // A null image still gives a new image, made from a default rectangle, rather than a null
    // result.
    return CopyImageRect(image, image ? Rect(0, 0, image->width, image->height) : Rect());
}

SharedImageHandle AppDisplay::GetSharedImage(const std::string& fileName,
                                             const std::string& variant, bool* isNew)
{
    // Taken around the load as well (not the display lock, so presents go on).
    std::lock_guard<std::mutex> loading(sharedLoading);
    // The mutex is not recursive and is held while the loader runs, so an override of
    // LoadImageFromFile must not ask for a shared picture on the same thread. It also makes loads
    // of different pictures wait for each other.
    return sharedImages->GetSharedImage(fileName, variant, isNew);
}

void AppDisplay::SharedImageCleanup()
{
    sharedImages->Cleanup();
}

// Works on a copy of the set, because walk may cause images to register or unregister, which would
// upset an iteration over the set itself. The count check compares addresses only, so an image
// that was removed earlier in the same walk is skipped without being touched.
template <class Walk> void AppDisplay::WalkImages(Walk walk)
{
    CriticalLockGuard guard(display->lock);
    const std::vector<MemoryImage*> images(liveImages.begin(), liveImages.end());
    for (MemoryImage* image : images)
        if (liveImages.count(image))
            walk(*image);
}

void AppDisplay::RebuildImageSurfaces()
{
    WalkImages([](MemoryImage& image) { image.ReapplyStorageOptions(); });
}

void AppDisplay::PurgeImageBits()
{
    WalkImages([](MemoryImage& image) { image.FreeDerivedData(); });
}

void AppDisplay::ReleaseImageSurfaces()
{
    WalkImages([](MemoryImage& image) { image.FreeAllCaches(); });
}

void AppDisplay::RetireSurfaceCopies()
{
    display->RetireSurfaceCopies();
}

CriticalLock& AppDisplay::Lock()
{
    return display->lock;
}

std::vector<MemoryImage*> AppDisplay::LiveImages()
{
    CriticalLockGuard guard(display->lock);
    return {liveImages.begin(), liveImages.end()};
}

void AppDisplay::RegisterImage(MemoryImage* image)
{
    CriticalLockGuard guard(display->lock);
    liveImages.insert(image);
}

void AppDisplay::UnregisterImage(MemoryImage* image)
{
    // Reached while the destructor's display.reset() runs: the pointer is already null when the
    // DDInterface is being destroyed, so there is neither a lock to take nor a display to release
    // textures from.
    if (!display)
    {
        liveImages.erase(image);
        return;
    }
    CriticalLockGuard guard(display->lock);
    liveImages.erase(image);
    // Done under the same lock as the removal, so no walk can come between the two.
    DropImageTextures(image);
}

bool AppDisplay::Is3DAccelerated()
{
    return display->is3D;
}

void AppDisplay::DropImageTextures(MemoryImage* image)
{
    display->ReleaseImageTextures(image);
}

const NativeDisplay* AppDisplay::GetDisplay()
{
    return display.get();
}

bool AppDisplay::CopyTexturesToImage(MemoryImage* image)
{
    return display->d3d->CopyTexturesToImage(image);
}

DisplayOptions AppDisplay::GetDisplayOptions()
{
    // The settings are copied at each call; a later change in the application shows only in the
    // next request.
    DisplayOptions options;
    options.width = app.width;
    options.height = app.height;
    options.colorDepth = app.fullScreenBits;
    options.wholeScreenDisplay = app.wholeScreenDisplay;
    options.keepAspectRatio = app.keepAspectRatio;
    options.aspectRatio = app.aspectRatio;
    options.pageFlipping = app.pageFlipping;
    options.waitForVSync = app.waitForVSync;
    options.timedVSyncInWindow = app.timedVSyncInWindow;
    options.autoEnable3D = app.autoEnable3D;
    options.test3D = app.test3D;
    options.minVideoMemory = app.minVideoMemory;
    options.recommendedVideoMemory = app.recommendedVideoMemory;
    return options;
}

bool AppDisplay::IsPopupActive()
{
    return app.popupActive;
}

void AppDisplay::SetTooSlowForVSync(bool slow)
{
    app.tooSlowForVSync = slow;
}

void AppDisplay::SetPlacement(const Rect& placement)
{
    app.placement = placement;
}

void AppDisplay::DebugOutput(const std::string& text)
{
    // The qualified name is needed because inside this class DebugOutput means the member
    // function.
    Vorn::DebugOutput::Write(text);
}

bool AppDisplay::IsMinimisedRaw()
{
    return app.minimisedRaw;
}

void AppDisplay::WriteRuntimeError(const std::string& text)
{
    app.WriteRegistryString("Test3D\\RuntimeError", text);
}

void AppDisplay::OnNew3DVerdict()
{
    app.OnNew3DVerdict();
}

Platform::RegistryStore* AppDisplay::TestRecordStore(std::string& key)
{
    // The key is filled in even when null is returned. An empty key means there is no place for
    // the record; otherwise the store still belongs to the application.
    key = app.RegistryKeyPath();
    return key.empty() ? nullptr : &app.GetRegistryStore();
}

bool AppDisplay::IsPlayingDemo()
{
    return app.playing;
}

void AppDisplay::DemoSyncString(std::string& text)
{
    app.DemoSyncString(text);
}

void AppDisplay::DemoSyncBool(bool& value)
{
    app.DemoSyncBool(value);
}

} // namespace Vorn
