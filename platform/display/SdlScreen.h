#pragma once

#include "platform/display/ScreenDevice.h"

#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace Vorn::Platform
{

// The screen over SDL: the window's renderer shows the primary through one streaming
// texture, which holds the whole picture; a frame updates only its changed rectangles.
// Since the renderer may lose its back buffer at a present, every present copies the whole
// texture. Full screen is the desktop-sized full-screen window with a logical size, so the
// picture is letterboxed on any monitor. Main thread only.
class SdlScreen : public ScreenDevice
{
public:
    SdlScreen() = default;
    ~SdlScreen() override;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    bool Create() override;
    ScreenSize DesktopSize() override;
    bool SetFullScreen(uint32_t windowId, bool fullScreen) override;
    bool SetMode(int32_t width, int32_t height, int32_t bitCount) override;
    PixelFormat PrimaryFormat() override;
    bool RefreshRate(int32_t& hertz) override;
    void Close() override;

protected:
    ShowStart BeginShow(const Surface& primary, bool vsync) override;
    bool Upload(const Surface& primary, const SurfaceRect& area) override;
    bool Present(const Surface& primary, const std::vector<SurfaceRect>& changed,
                 bool whole) override;

private:
    // Sees the renderer lose its textures (a reset device).
    static int WatchEvents(void* screen, SDL_Event* event);
    void ReleaseTexture();
    bool WindowAlive() const;
    // The frame's copy covers every pixel of the renderer's output.
    bool FrameFillsOutput() const;
    // Frames go to the window's framebuffer (not while every frame is shown whole, as before
    // frames were compared).
    bool OnFramebuffer() const;
    // Shows the changed rectangles, or the whole picture with black bars, on the window's own
    // framebuffer; false when the window has none of a layout it can copy to.
    bool PresentOnFramebuffer(const Surface& primary, const std::vector<SurfaceRect>& changed,
                              bool whole);
    // Copies the area of the primary into its place on the framebuffer, scaled by the
    // nearest pixel; the part of the framebuffer written.
    SDL_Rect CopyScaled(const Surface& primary, const SurfaceRect& area, SDL_Surface* surface,
                        int32_t left, int32_t top, int32_t shownW, int32_t shownH) const;

    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    SDL_Renderer* renderer = nullptr;
    bool ownRenderer = false;
    SDL_Texture* texture = nullptr;
    uint32_t textureFormat = 0;
    int32_t modeWidth = 0;
    int32_t modeHeight = 0;
    int32_t modeBits = 32;
    bool fullScreen = false;
    int vsyncState = -1;
    int outputWidth = 0;
    int outputHeight = 0;
    bool watching = false;
    // Frames go to the window's own framebuffer instead of the renderer.
    bool framebuffer = false;
    // The source column of each shown column, for a primary columnsFrom pixels wide.
    std::vector<int32_t> columns;
    int32_t columnsFrom = 0;
    // The framebuffer of the last present.
    SDL_Surface* shownSurface = nullptr;
    int32_t shownSurfaceW = 0;
    int32_t shownSurfaceH = 0;
};

} // namespace Vorn::Platform
