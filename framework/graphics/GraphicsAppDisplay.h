/*
 * Declares the display that joins two roles: AppDisplay, which the application calls, and
 * DisplayHost, which the DDInterface and the images call back. The object owns the interface and,
 * if none were given, the devices under it. It does not own the images in its live set, but keeps
 * them registered so that they can be detached when it goes. The application is held by reference
 * and must outlive it.
 */
#pragma once

#include "framework/app/AppDisplay.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "framework/graphics/SharedImageMap.h"

#include <memory>
#include <mutex>
#include <set>

namespace Vorn
{

namespace Platform
{
// Only pointers to the devices are needed here; the constructor and destructor, which need the
// full types for the owned ones, are defined in the source file.
class Device3D;
class ScreenDevice;
} // namespace Platform

class VornAppBase;

// The application's display: a DDInterface over a screen device and a 3-D device (SDL's
// unless they are given), the live-image set of the application and its walks.
class GraphicsAppDisplay : public AppDisplay, public DisplayHost
{
public:
    explicit GraphicsAppDisplay(VornAppBase& app, Platform::ScreenDevice* device = nullptr,
                                Platform::Device3D* device3D = nullptr);
    ~GraphicsAppDisplay() override;

    // Makes AppDisplay's factory build this display on the SDL screen.
    static void Install();

    // Valid from the end of construction until the destructor runs; the interface is not replaced
    // in between.
    DDInterface& Display() { return *display; }

    int Start(uint32_t window, bool windowed, bool use3D) override;
    std::string ResultName(int result) override;
    std::string ErrorText() override;
    bool Is3D() override;
    void Set3D(bool on) override;
    bool Is3DTestPassed() override;
    bool Is3DTestClean() override;
    bool Is3DVerdictNew() override;
    bool TakeTargetFailed() override;
    int RefreshRate() override;
    Rect PresentRect() override;
    Rect DrawArea() override;
    bool Present() override;
    DDImage* ScreenImage() override;
    void SetVideoOnlyDraw(bool on) override;
    bool ChangeCursorImage(Image* image) override;
    void MoveCursor(int x, int y) override;
    bool ShowCursorMove() override;
    DDImage* LoadImageFromFile(const std::string& path, bool recomputeAlpha) override;
    DDImage* CopyImageRect(Image* image, const Rect& rect) override;
    DDImage* CopyImage(Image* image) override;
    // Shared pictures, loaded on first request. A request for a picture that another
    // thread is still loading waits for it.
    SharedImageHandle GetSharedImage(const std::string& fileName, const std::string& variant,
                                     bool* isNew = nullptr);
    void SharedImageCleanup() override;
    void RebuildImageSurfaces() override;
    void PurgeImageBits() override;
    void ReleaseImageSurfaces() override;

    void RegisterImage(MemoryImage* image) override;
    void UnregisterImage(MemoryImage* image) override;
    bool Is3DAccelerated() override;
    void DropImageTextures(MemoryImage* image) override;
    const NativeDisplay* GetDisplay() override;
    bool CopyTexturesToImage(MemoryImage* image) override;

    DisplayOptions GetDisplayOptions() override;
    bool IsPopupActive() override;
    void SetTooSlowForVSync(bool slow) override;
    void SetPlacement(const Rect& placement) override;
    void DebugOutput(const std::string& text) override;
    bool IsMinimisedRaw() override;
    void WriteRuntimeError(const std::string& text) override;
    void OnNew3DVerdict() override;
    Platform::RegistryStore* TestRecordStore(std::string& key) override;
    bool IsPlayingDemo() override;
    void DemoSyncString(std::string& text) override;
    void DemoSyncBool(bool& value) override;

private:
    // Defined in the source file, so it can be used only there.
    template <class Walk> void WalkImages(Walk walk);

    VornAppBase& app;
    // The owned devices are declared before display because members are destroyed in reverse
    // order, and the interface holds plain pointers to them. Both stay null when the caller
    // supplied the devices.
    std::unique_ptr<Platform::ScreenDevice> ownedScreen;
    std::unique_ptr<Platform::Device3D> owned3D;
    std::unique_ptr<DDInterface> display;
    // Non-owning, and guarded by the display's lock while the interface exists.
    std::set<MemoryImage*> liveImages;
    // Its loader and its lock reach into display, so the destructor resets it first.
    std::unique_ptr<SharedImageMap> sharedImages;
    // Taken before the map is entered. Code that already holds the display lock should not wait
    // for this one, or two threads could block each other.
    std::mutex sharedLoading;
};

} // namespace Vorn
