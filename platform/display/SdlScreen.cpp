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
    if (watching && SDL_WasInit(SDL_INIT_EVENTS) != 0)
        SDL_DelEventWatch(&SdlScreen::WatchEvents, this);
}

bool SdlScreen::Create()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (!watching)
        SDL_AddEventWatch(&SdlScreen::WatchEvents, this);
    watching = true;
    return true;
}

int SdlScreen::WatchEvents(void* screen, SDL_Event* event)
{
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<SdlScreen*>(screen)->ForgetPicture();
    return 0;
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
    PictureLost();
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
    ForgetPicture();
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

ShowStart SdlScreen::BeginShow(const Surface& primary, bool vsync)
{
    // A window gone with its display has nothing to show, and drawing on would crash.
    if (DisplayLossWatch::Check())
        return ShowStart::NothingToSee;
    if (!renderer || !texture)
        return window == nullptr ? ShowStart::NothingToSee : ShowStart::Refused;
    if (primary.Width() != modeWidth || primary.Height() != modeHeight ||
        TextureFormatOf(primary.Format()) != textureFormat)
        return ShowStart::Refused;
    if (vsyncState != int(vsync))
    {
        // A software renderer draws into the window surface and has no vertical blank.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
            SDL_RenderSetVSync(renderer, vsync ? 1 : 0);
        vsyncState = int(vsync);
    }
    // A window of a new size shows its picture anew.
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) == 0 &&
        (width != outputWidth || height != outputHeight))
    {
        outputWidth = width;
        outputHeight = height;
        PictureLost();
    }
    return ShowStart::Go;
}

bool SdlScreen::Upload(const Surface& primary, const SurfaceRect& area)
{
    const SDL_Rect rect{area.left, area.top, area.Width(), area.Height()};
    const uint8_t* first =
        primary.Row(area.top) + ptrdiff_t(area.left) * (primary.Format().bitCount / 8);
    return SDL_UpdateTexture(texture, &rect, first, primary.Pitch()) == 0;
}

bool SdlScreen::Present()
{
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
    return outputWidth == modeWidth && outputHeight == modeHeight;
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
    outputWidth = outputHeight = 0;
    window = nullptr;
}

} // namespace Vorn::Platform
