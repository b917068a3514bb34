#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/display/VerticalSyncWatch.h"

#include <cstdint>

namespace Vorn::Platform
{

class Surface;

struct ScreenSize
{
    int32_t width = 0;
    int32_t height = 0;
};

// The screen behind the display: the desktop, the window's mode and the visible picture.
// The display keeps its primary surface in memory and hands it to Show for every frame.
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
    // Puts the primary on the screen, waiting for the vertical blank when asked.
    virtual bool Show(const Surface& primary, bool vsync) = 0;
    virtual void Close() = 0;

    // The display notes here every frame it shows, through this device or a 3-D device on
    // the same window: whether those that were to wait for the vertical blank did.
    VerticalSyncWatch verticalSync;
};

} // namespace Vorn::Platform
