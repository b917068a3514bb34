#pragma once

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/DisplayHost.h"
#include "framework/graphics/SharedImageMap.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ImageLib
{
class Image;
}

namespace Vorn
{

namespace Platform
{
class Device3D;
class ScreenDevice;
} // namespace Platform

class VornAppBase;

// The display as the application drives it: a DDInterface over a screen device and a 3-D
// device (SDL's unless they are given) that starts on the main window and presents, the
// software cursor, and the live-image set of the application with its walks.
class AppDisplay : public DisplayHost
{
public:
    explicit AppDisplay(VornAppBase& app, Platform::ScreenDevice* device = nullptr,
                        Platform::Device3D* device3D = nullptr);
    ~AppDisplay() override;

    DDInterface& Display() { return *display; }

    // A display start result: 0 success, 4 full screen refused, 5 mode change failed,
    // 6 invalid colour depth, 7 3-D start failed, anything else a plain failure.
    int Start(uint32_t window, bool windowed, bool use3D);
    std::string ResultName(int result);
    std::string ErrorText();
    bool Is3D();
    void Set3D(bool on);
    // The 3-D test's verdict: no failure reason; neither a failure reason nor a warning;
    // reached anew on this machine. False when no test ran.
    bool Is3DTestPassed();
    bool Is3DTestClean();
    bool Is3DVerdictNew();
    // Whether switching the 3-D device to its frame failed; clears the flag.
    bool TakeTargetFailed();
    int RefreshRate();
    // Where the draw buffer is shown, and the draw buffer's size at (0, 0).
    Rect PresentRect();
    Rect DrawArea();
    bool Present();
    // The image every frame is drawn into; null before a successful start.
    DDImage* ScreenImage();
    void SetVideoOnlyDraw(bool on);
    // False when the image is already the cursor; null hides the software cursor.
    bool ChangeCursorImage(Image* image);
    // Records the cursor position; the next ShowCursorMove or present shows it.
    void MoveCursor(int x, int y);
    bool ShowCursorMove();
    // A new image on the display from a picture file; null when it does not load.
    virtual DDImage* LoadImageFromFile(const std::string& path, bool recomputeAlpha);
    // A new image on the display that takes the decoded picture's pixels over (AdoptPicture),
    // read from the file at path.
    DDImage* AdoptImage(ImageLib::Image& picture, const std::string& path, bool recomputeAlpha);
    // A new image on the display holding the rectangle of image.
    DDImage* CopyImageRect(Image* image, const Rect& rect);
    DDImage* CopyImage(Image* image);
    // Shared pictures, loaded on first request. A request for a picture that another
    // thread is still loading waits for it.
    SharedImageHandle GetSharedImage(const std::string& fileName, const std::string& variant,
                                     bool* isNew = nullptr);
    void SharedImageCleanup();
    void RebuildImageSurfaces();
    void PurgeImageBits();
    void ReleaseImageSurfaces();
    // Surfaces that only copy pixels their pictures keep are taken back; the pictures drawn
    // in the next frame reuse them, the rest are freed by the next present.
    void RetireSurfaceCopies();
    // The lock over the live images (the display's); hold it while using LiveImages.
    CriticalLock& Lock();
    std::vector<MemoryImage*> LiveImages();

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
    template <class Walk> void WalkImages(Walk walk);

    VornAppBase& app;
    std::unique_ptr<Platform::ScreenDevice> ownedScreen;
    std::unique_ptr<Platform::Device3D> owned3D;
    std::unique_ptr<DDInterface> display;
    std::set<MemoryImage*> liveImages;
    std::unique_ptr<SharedImageMap> sharedImages;
    std::mutex sharedLoading;
};

} // namespace Vorn
