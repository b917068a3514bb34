/*
 * Connects the application to a DDInterface, which does the actual display work. Calls from the
 * application are mostly forwarded to that interface, while the interface calls back through the
 * DisplayHost methods to read settings from the application and to write results into it. The
 * class also tracks the live images, so that they can be walked, lose their textures when they go,
 * and be detached when the display ends. The live set is guarded by the display's lock, and
 * loading of shared pictures by a second mutex.
 */
#include "framework/graphics/GraphicsAppDisplay.h"

#include "framework/app/CriticalLockGuard.h"
#include "framework/app/DebugOutput.h"
#include "framework/app/VornAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/resources/ImageLib.h"
#include "platform/device3d/SdlDevice3D.h"
#include "platform/display/SdlScreen.h"

#include <utility>
#include <vector>

namespace Vorn
{

GraphicsAppDisplay::GraphicsAppDisplay(VornAppBase& owner, Platform::ScreenDevice* device,
                                       Platform::Device3D* device3D)
    : app(owner)
{
    // A device passed in stays the property of the caller and must outlive this object; only one
    // made here is kept in ownedScreen. The 3-D device below follows the same rule.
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
    // The map shares the display's lock and gets two ways to make an image: one loads a file
    // without recomputing alpha, the other makes a blank image on this display. Both capture this,
    // so the map must not outlive the object.
    sharedImages = std::make_unique<SharedImageMap>(
        display->lock,
        [this](const std::string& fileName) -> MemoryImage*
        { return LoadImageFromFile(fileName, false); },
        [this]() -> MemoryImage* { return new DDImage(display.get()); });
    // The first display made becomes the process-wide image host and current interface. A later
    // one leaves these alone, and the destructor clears them only if they still point to this
    // object.
    if (!ImageHost::Current())
        ImageHost::SetCurrent(this);
    if (!DDInterface::current)
        DDInterface::current = display.get();
}

GraphicsAppDisplay::~GraphicsAppDisplay()
{
    // The display's own images unregister while it still exists.
    sharedImages.reset();
    display->Cleanup();
    if (DDInterface::current == display.get())
        DDInterface::current = nullptr;
    // reset sets the pointer to null before it deletes the interface, so an image that unregisters
    // during that deletion finds display null and takes the short path in UnregisterImage.
    display.reset();
    // Images that outlive the application no longer report to it.
    for (MemoryImage* image : liveImages)
        image->app = nullptr;
    liveImages.clear();
    if (ImageHost::Current() == this)
        ImageHost::SetCurrent(nullptr);
}

void GraphicsAppDisplay::Install()
{
    // Replaces the factory only; a display that already exists is not affected, so this must run
    // before the application makes its own.
    AppDisplay::MakeDisplay() = [](VornAppBase& app) -> std::unique_ptr<AppDisplay>
    { return std::make_unique<GraphicsAppDisplay>(app); };
}

int GraphicsAppDisplay::Start(uint32_t window, bool windowed, bool use3D)
{
    // Set before StartDisplay, so that the start already sees the requested mode instead of the
    // one copied from the application in the constructor.
    display->is3D = use3D;
    return int(display->StartDisplay(window, windowed));
}

// Expects the number that Start returned, which is a DisplayInitResult cast to int.
std::string GraphicsAppDisplay::ResultName(int result)
{
    return DisplayResultName(DisplayInitResult(result));
}

std::string GraphicsAppDisplay::ErrorText()
{
    return display->errorText;
}

bool GraphicsAppDisplay::Is3D()
{
    return display->is3D;
}

// Changes the flag alone and restarts nothing. The next Start overwrites it with its own argument.
void GraphicsAppDisplay::Set3D(bool on)
{
    display->is3D = on;
}

// False as long as there is no tester, so a test that has not been run does not count as passed.
bool GraphicsAppDisplay::Is3DTestPassed()
{
    return display->tester && display->tester->failureReason.empty();
}

// Stricter than Is3DTestPassed: an empty failure reason together with a non-empty warning gives
// passed but not clean.
bool GraphicsAppDisplay::Is3DTestClean()
{
    return Is3DTestPassed() && display->tester->warning.empty();
}

bool GraphicsAppDisplay::Is3DVerdictNew()
{
    return display->tester && display->tester->newVerdict;
}

bool GraphicsAppDisplay::TakeTargetFailed()
{
    // Reads and clears in one step, so a failure is reported once. The flag is static and
    // therefore shared by all displays: whoever asks first takes it.
    return std::exchange(D3DInterface::targetFailed, false);
}

int GraphicsAppDisplay::RefreshRate()
{
    return display->refreshRate;
}

Rect GraphicsAppDisplay::PresentRect()
{
    return display->presentRect;
}

Rect GraphicsAppDisplay::DrawArea()
{
    return Rect(0, 0, display->drawWidth, display->drawHeight);
}

bool GraphicsAppDisplay::Present()
{
    return display->Present();
}

DDImage* GraphicsAppDisplay::ScreenImage()
{
    return display->ScreenImage();
}

void GraphicsAppDisplay::SetVideoOnlyDraw(bool on)
{
    display->RenderInVideoMemory(on);
}

bool GraphicsAppDisplay::ChangeCursorImage(Image* image)
{
    // The cast yields null both for a null image and for one that is not a MemoryImage, so the two
    // cases look the same to the interface.
    return display->ChangeCursorImage(dynamic_cast<MemoryImage*>(image));
}

void GraphicsAppDisplay::MoveCursor(int x, int y)
{
    display->MoveCursor(x, y);
}

bool GraphicsAppDisplay::ShowCursorMove()
{
    return display->ShowCursorMove();
}

DDImage* GraphicsAppDisplay::LoadImageFromFile(const std::string& path, bool recomputeAlpha)
{
    const std::unique_ptr<ImageLib::Image> picture = ImageLib::GetImage(path, true);
    // Without a picture or its pixels the result is null, and no image has been created yet.
    // Otherwise the caller owns the returned image, since the live set does not delete its
    // entries.
    if (!picture || !picture->GetBits())
        return nullptr;
    auto* image = new DDImage(display.get());
    image->ReplacePixels(picture->GetBits(), picture->mWidth, picture->mHeight, recomputeAlpha);
    image->filePath = path;
    return image;
}

// The result has the size of the rectangle even where that reaches beyond the source, and a null
// source gives an image with nothing copied in. The caller owns it.
DDImage* GraphicsAppDisplay::CopyImageRect(Image* image, const Rect& rect)
{
    auto* copy = new DDImage(display.get());
    copy->Allocate(rect.width, rect.height);
    if (image)
    {
        // The source placed at (-x, -y), cut to both images.
        const Rect from = rect.Intersection(Rect(0, 0, image->width, image->height));
        // For a 100 x 100 source and the rectangle (-10, 20, 50, 50), the overlap is (0, 20, 40,
        // 50) and lands at (10, 0) in the copy. With no overlap the blit is skipped.
        if (from.width > 0 && from.height > 0)
            copy->BlitAt(image, from.x - rect.x, from.y - rect.y, from, Color::White,
                         BlendMode::Normal);
        // The cell counts are copied unchanged, not scaled to the rectangle: half of a 100 pixel
        // wide image with 4 cells across has cells 12 pixels wide instead of 25.
        image->CopyCellLayoutTo(*copy);
    }
    return copy;
}

DDImage* GraphicsAppDisplay::CopyImage(Image* image)
{
    return CopyImageRect(image, image ? Rect(0, 0, image->width, image->height) : Rect());
}

SharedImageHandle GraphicsAppDisplay::GetSharedImage(const std::string& fileName,
                                                     const std::string& variant, bool* isNew)
{
    // Taken around the load as well (not the display lock, so presents go on).
    std::lock_guard<std::mutex> loading(sharedLoading);
    // The mutex is not recursive, so loading a picture must not ask for another shared picture on
    // the same thread.
    return sharedImages->GetSharedImage(fileName, variant, isNew);
}

void GraphicsAppDisplay::SharedImageCleanup()
{
    sharedImages->Cleanup();
}

template <class Walk> void GraphicsAppDisplay::WalkImages(Walk walk)
{
    CriticalLockGuard guard(display->lock);
    // The walk runs over a snapshot, because a call may add or remove images and so invalidate
    // iterators of the set. The check against liveImages skips an image that went meanwhile: if
    // the call for A deletes B, B is still in the snapshot but is not touched. Images added during
    // the walk are not visited.
    const std::vector<MemoryImage*> images(liveImages.begin(), liveImages.end());
    for (MemoryImage* image : images)
        if (liveImages.count(image))
            walk(*image);
}

void GraphicsAppDisplay::RebuildImageSurfaces()
{
    WalkImages([](MemoryImage& image) { image.ReapplyStorageOptions(); });
}

void GraphicsAppDisplay::PurgeImageBits()
{
    WalkImages([](MemoryImage& image) { image.FreeDerivedData(); });
}

void GraphicsAppDisplay::ReleaseImageSurfaces()
{
    WalkImages([](MemoryImage& image) { image.FreeAllCaches(); });
}

void GraphicsAppDisplay::RegisterImage(MemoryImage* image)
{
    CriticalLockGuard guard(display->lock);
    // Being a set, it holds an image once even if it is registered twice.
    liveImages.insert(image);
}

void GraphicsAppDisplay::UnregisterImage(MemoryImage* image)
{
    // Reached once the destructor has reset the interface: there is neither a lock to take nor a
    // texture to release, so only the entry goes.
    if (!display)
    {
        liveImages.erase(image);
        return;
    }
    CriticalLockGuard guard(display->lock);
    liveImages.erase(image);
    DropImageTextures(image);
}

bool GraphicsAppDisplay::Is3DAccelerated()
{
    return display->is3D;
}

void GraphicsAppDisplay::DropImageTextures(MemoryImage* image)
{
    display->ReleaseImageTextures(image);
}

const NativeDisplay* GraphicsAppDisplay::GetDisplay()
{
    return display.get();
}

bool GraphicsAppDisplay::CopyTexturesToImage(MemoryImage* image)
{
    // Goes straight to the 3-D interface, which must exist by the time of the call.
    return display->d3d->CopyTexturesToImage(image);
}

DisplayOptions GraphicsAppDisplay::GetDisplayOptions()
{
    // A snapshot of the application's settings; later changes there reach the display only when it
    // asks again.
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

bool GraphicsAppDisplay::IsPopupActive()
{
    return app.popupActive;
}

void GraphicsAppDisplay::SetTooSlowForVSync(bool slow)
{
    app.tooSlowForVSync = slow;
}

void GraphicsAppDisplay::SetPlacement(const Rect& placement)
{
    app.placement = placement;
}

void GraphicsAppDisplay::DebugOutput(const std::string& text)
{
    // The qualifier tells the class apart from this method of the same name.
    Vorn::DebugOutput::Write(text);
}

bool GraphicsAppDisplay::IsMinimisedRaw()
{
    return app.minimisedRaw;
}

void GraphicsAppDisplay::WriteRuntimeError(const std::string& text)
{
    app.WriteRegistryString("Test3D\\RuntimeError", text);
}

void GraphicsAppDisplay::OnNew3DVerdict()
{
    app.OnNew3DVerdict();
}

Platform::RegistryStore* GraphicsAppDisplay::TestRecordStore(std::string& key)
{
    key = app.RegistryKeyPath();
    // An empty key path means there is no place for the record, which the null result reports. The
    // key is written in both cases.
    return key.empty() ? nullptr : &app.GetRegistryStore();
}

bool GraphicsAppDisplay::IsPlayingDemo()
{
    return app.playing;
}

void GraphicsAppDisplay::DemoSyncString(std::string& text)
{
    // Outside a demo the text stays as it is and the recorder is not touched. Both flags are
    // passed on so that it can tell recording from playback.
    if (app.recording || app.playing)
        app.GetDemoRecorder().SyncString(text, app.recording, app.playing);
}

void GraphicsAppDisplay::DemoSyncBool(bool& value)
{
    if (app.recording || app.playing)
        app.GetDemoRecorder().SyncBool(value, app.recording, app.playing);
}

} // namespace Vorn
