#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/display/SurfaceRect.h"
#include "platform/display/VerticalSyncWatch.h"

#include <cstdint>
#include <vector>

namespace Vorn::Platform
{

class Surface;

struct ScreenSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// How a device takes a frame to show.
enum class ShowStart
{
    Go,           // upload what changed and present
    NothingToSee, // no window to show on: the frame counts as shown
    Refused,      // the frame cannot be shown
};

// The screen behind the display: the desktop, the window's mode and the visible picture.
// The display keeps its primary surface in memory and hands it to Show for every frame with
// the rectangles of it that changed since the last; the device holds the whole picture (a
// texture) and the window shows it.
class ScreenDevice
{
public:
    virtual ~ScreenDevice() = default;

    // Makes the device ready for a start; false when there is no screen to draw on.
    virtual bool Create() = 0;
    virtual ScreenSize DesktopSize() = 0;
    // Full screen covers the desktop and letterboxes the picture; windowed shows it 1:1.
    // False when full screen is refused.
    virtual bool SetFullScreen(uint32_t windowId, bool fullScreen) = 0;
    // The picture's size and depth; false when the mode cannot be set.
    virtual bool SetMode(int32_t width, int32_t height, int32_t bitCount) = 0;
    // The primary surface's format for the mode set.
    virtual PixelFormat PrimaryFormat() = 0;
    // Monitor refresh in hertz; false when it cannot be read.
    virtual bool RefreshRate(int32_t& hertz) = 0;
    // Puts the primary on the screen, waiting for the vertical blank when asked. changed holds
    // every part of the primary written with other pixels since the last Show; only these
    // go to the device, and without any the frame is not presented at all unless the window
    // lost its picture.
    virtual bool Show(const Surface& primary, const std::vector<SurfaceRect>& changed, bool vsync);
    virtual void Close() = 0;

    // Whether the last successful Show presented a picture; false when it found nothing new.
    bool Presented() const { return presented; }
    // The window needs its picture again (exposed, restored, resized, switched between full
    // screen and a window): the next Show presents it even when the frame is unchanged.
    void PictureLost() { pictureLost = true; }
    // Set by the display before a mode: the 3-D device will draw on the window through the
    // screen's renderer, which must then be the accelerated one.
    bool sharedWith3D = false;
    // Test and bench hook: every frame is uploaded whole and presented through the device's
    // texture, as before frames were compared.
    bool showEveryFrame = false;
    // For benches: presents made and pixels uploaded.
    uint64_t presentCount = 0;
    uint64_t uploadedPixels = 0;

    // The display notes here every frame it shows, through this device or a 3-D device on
    // the same window: whether those that were to wait for the vertical blank did.
    VerticalSyncWatch verticalSync;

protected:
    // The device's checks before a frame, with the vertical-sync setting for its present.
    virtual ShowStart BeginShow(const Surface& primary, bool vsync) = 0;
    // Copies the rectangle of the primary into the device's picture.
    virtual bool Upload(const Surface& primary, const SurfaceRect& area) = 0;
    // Shows the device's picture in the window: the changed rectangles of the primary are
    // all that differ from what the window shows, unless whole (the window lost its picture).
    virtual bool Present(const Surface& primary, const std::vector<SurfaceRect>& changed,
                         bool whole) = 0;
    // The device's picture is gone (a new texture, a lost device): the next Show uploads the
    // whole frame and presents it.
    void ForgetPicture();

private:
    std::vector<SurfaceRect> wholeFrame;
    bool pictureLost = false;
    bool pictureForgotten = false;
    bool presented = false;
};

} // namespace Vorn::Platform
