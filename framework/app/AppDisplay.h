#pragma once

#include "framework/app/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vorn
{

class Image;
class VornAppBase;

// The display as the application object drives it: starts on the main window, presents,
// the software cursor and the walks over the live images. The graphics layer supplies
// the implementation through the factory; without one the window shows a cleared frame.
class AppDisplay
{
public:
    using Factory = std::function<std::unique_ptr<AppDisplay>(VornAppBase& app)>;

    virtual ~AppDisplay() = default;

    // A display start result: 0 success, 4 full screen refused, 5 mode change failed,
    // 6 invalid colour depth, 7 3-D start failed, anything else a plain failure.
    virtual int Start(uint32_t window, bool windowed, bool use3D) = 0;
    virtual std::string ResultName(int result) = 0;
    virtual std::string ErrorText() = 0;
    virtual bool Is3D() = 0;
    virtual void Set3D(bool on) = 0;
    // The 3-D test's verdict: no failure reason; neither a failure reason nor a warning;
    // reached anew on this machine. False when no test ran.
    virtual bool Is3DTestPassed() { return false; }
    virtual bool Is3DTestClean() { return false; }
    virtual bool Is3DVerdictNew() { return false; }
    // Whether switching the 3-D device to its frame failed; clears the flag.
    virtual bool TakeTargetFailed() { return false; }
    virtual int RefreshRate() = 0;
    // Where the draw buffer is shown, and the draw buffer's size at (0, 0).
    virtual Rect PresentRect() = 0;
    virtual Rect DrawArea() = 0;
    virtual bool Present() = 0;
    // The image every frame is drawn into; null before a successful start.
    virtual Image* ScreenImage() = 0;
    virtual void SetVideoOnlyDraw(bool on) = 0;

    // False when the image is already the cursor; null hides the software cursor.
    virtual bool ChangeCursorImage(Image* image) = 0;
    // Records the cursor position; the next ShowCursorMove or present shows it.
    virtual void MoveCursor(int x, int y) = 0;
    virtual bool ShowCursorMove() = 0;

    // A new image on the display from a picture file; null when it does not load.
    virtual Image* LoadImageFromFile(const std::string& path, bool recomputeAlpha) = 0;
    // A new image on the display holding the rectangle of image.
    virtual Image* CopyImageRect(Image* image, const Rect& rect) = 0;
    virtual Image* CopyImage(Image* image) = 0;
    virtual void SharedImageCleanup() = 0;

    virtual void RebuildImageSurfaces() = 0;
    virtual void PurgeImageBits() = 0;
    virtual void ReleaseImageSurfaces() = 0;

    static Factory& MakeDisplay()
    {
        static Factory factory;
        return factory;
    }
};

} // namespace Vorn
