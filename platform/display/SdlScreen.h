#pragma once

#include "platform/display/ScreenDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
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
    bool Present() override;

private:
    // Sees the renderer lose its textures (a reset device).
    static int WatchEvents(void* screen, SDL_Event* event);
    void ReleaseTexture();
    bool WindowAlive() const;
    // The frame's copy covers every pixel of the renderer's output.
    bool FrameFillsOutput() const;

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
};

} // namespace Vorn::Platform
