#include "platform/display/SdlScreen.h"

#include "platform/display/Surface.h"
#include "platform/window/DisplayLossWatch.h"

#include <SDL.h>

namespace Vorn::Platform
{

namespace
{

uint32_t TextureFormatOf(const PixelFormat& format)
{
    if (format == PixelFormat::Rgb565())
        return SDL_PIXELFORMAT_RGB565;
    if (format == PixelFormat::Rgb555())
        return SDL_PIXELFORMAT_RGB555;
    if (format == PixelFormat::Xbgr8888())
        return SDL_PIXELFORMAT_BGR888;
    return SDL_PIXELFORMAT_RGB888;
}

} // namespace

SdlScreen::~SdlScreen()
{
    Close();
}

bool SdlScreen::Create()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

ScreenSize SdlScreen::DesktopSize()
{
    SDL_DisplayMode mode;
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0)
        return ScreenSize{1024, 768};
    return ScreenSize{mode.w, mode.h};
}

bool SdlScreen::WindowAlive() const
{
    return window && !DisplayLossWatch::Lost() && SDL_GetWindowFromID(windowId) == window;
}

bool SdlScreen::SetFullScreen(uint32_t id, bool full)
{
    SDL_Window* found = SDL_GetWindowFromID(id);
    if (found != window || id != windowId)
        Close();
    window = found;
    windowId = id;
    if (!window)
        return !full;
    fullScreen = full;
    return SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0 || !full;
}

bool SdlScreen::SetMode(int32_t width, int32_t height, int32_t bitCount)
{
    modeWidth = width;
    modeHeight = height;
    modeBits = bitCount;
    if (!window || DisplayLossWatch::Lost())
        return true;
    if (!renderer)
    {
        renderer = SDL_GetRenderer(window);
        ownRenderer = false;
        if (!renderer)
        {
            // The 3-D device draws through this renderer too; batching keeps its calls cheap.
            SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
            renderer = SDL_CreateRenderer(window, -1, 0);
            if (!renderer)
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            ownRenderer = renderer != nullptr;
        }
    }
    if (!renderer)
        return false;
    if (!fullScreen)
        SDL_SetWindowSize(window, width, height);
    SDL_RenderSetLogicalSize(renderer, width, height);
    ReleaseTexture();
    textureFormat = TextureFormatOf(PrimaryFormat());
    texture =
        SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture)
        return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return true;
}

PixelFormat SdlScreen::PrimaryFormat()
{
    return modeBits == 16 ? PixelFormat::Rgb565() : PixelFormat::Xrgb8888();
}

bool SdlScreen::RefreshRate(int32_t& hertz)
{
    SDL_DisplayMode mode;
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0)
        return false;
    // An unknown rate counts as the common 60.
    hertz = mode.refresh_rate == 0 ? 60 : mode.refresh_rate;
    return true;
}

bool SdlScreen::Show(const Surface& primary, bool vsync)
{
    // A window gone with its display has nothing to show, and drawing on would crash.
    if (DisplayLossWatch::Check())
        return true;
    if (!renderer || !texture)
        return window == nullptr;
    if (primary.Width() != modeWidth || primary.Height() != modeHeight ||
        TextureFormatOf(primary.Format()) != textureFormat)
        return false;
    if (vsyncState != int(vsync))
    {
        // A software renderer draws into the window surface and has no vertical blank.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
            SDL_RenderSetVSync(renderer, vsync ? 1 : 0);
        vsyncState = int(vsync);
    }
    if (SDL_UpdateTexture(texture, nullptr, primary.Row(0), primary.Pitch()) != 0)
        return false;
    // Bars beside a letterboxed frame are cleared; a frame that covers the output is not.
    if (!FrameFillsOutput())
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(renderer);
    return true;
}

bool SdlScreen::FrameFillsOutput() const
{
    int width = 0;
    int height = 0;
    return SDL_GetRendererOutputSize(renderer, &width, &height) == 0 && width == modeWidth &&
           height == modeHeight;
}

void SdlScreen::ReleaseTexture()
{
    // A destroyed window took its renderer and textures with it.
    if (texture && WindowAlive() && SDL_GetRenderer(window) == renderer)
        SDL_DestroyTexture(texture);
    texture = nullptr;
}

void SdlScreen::Close()
{
    ReleaseTexture();
    if (renderer && ownRenderer && WindowAlive())
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    ownRenderer = false;
    vsyncState = -1;
    window = nullptr;
}

} // namespace Vorn::Platform
