#pragma once

#include "platform/display/ScreenDevice.h"

#include <cstdint>
#include <vector>

namespace Vorn::Platform
{

// A screen without a window: scripted answers, injectable failures, and the last shown
// picture kept as ARGB words for tests and headless runs.
class MemoryScreen : public ScreenDevice
{
public:
    ScreenSize desktop{1024, 768};
    int32_t refreshHertz = 60;
    bool refreshFails = false;
    bool use555 = false;
    // When bitCount is non-zero, the primary reports this format whatever the mode.
    PixelFormat forcedFormat{0, 0, 0, 0};
    bool failCreate = false;
    bool refuseFullScreen = false;
    bool refuseMode = false;
    bool failShow = false;
    bool failUpload = false;

    // What the display did with it.
    bool fullScreen = false;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    int32_t modeBits = 0;
    // Presents made.
    int shows = 0;
    bool lastVsync = false;
    // The rectangles uploaded by the last Show that went ahead, in order.
    std::vector<SurfaceRect> uploads;
    // The device's picture (the texture) and what the window shows, of frameWidth x
    // frameHeight; the window's picture is the device's as of the last present.
    std::vector<uint32_t> picture;
    std::vector<uint32_t> frame;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;

    bool Create() override;
    ScreenSize DesktopSize() override;
    bool SetFullScreen(uint32_t windowId, bool fullScreen) override;
    bool SetMode(int32_t width, int32_t height, int32_t bitCount) override;
    PixelFormat PrimaryFormat() override;
    bool RefreshRate(int32_t& hertz) override;
    void Close() override;

    // The shown pixel, 0 outside the picture.
    uint32_t FramePixel(int32_t x, int32_t y) const;

protected:
    ShowStart BeginShow(const Surface& primary, bool vsync) override;
    bool Upload(const Surface& primary, const SurfaceRect& area) override;
    bool Present(const Surface& primary, const std::vector<SurfaceRect>& changed,
                 bool whole) override;
};

// A surface pixel as 0xFFRRGGBB, channels widened by repeating their top bits.
uint32_t SurfacePixelToArgb(uint32_t value, const PixelFormat& format);

} // namespace Vorn::Platform
