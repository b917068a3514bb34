#include "platform/display/SdlScreen.h"

#include "platform/display/Surface.h"
#include "platform/window/DisplayLossWatch.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <utility>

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

// Whether the renderer is OpenGL drawn by the processor (Mesa's llvmpipe, softpipe, swrast).
bool OpenGlInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(uint32_t);
    constexpr uint32_t kRendererString = 0x1F01; // GL_RENDERER
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kRendererString) : nullptr;
    if (!name)
        return false;
    const std::array<const char*, 3> software = {"llvmpipe", "softpipe", "swrast"};
    for (const char* kind : software)
        if (std::strstr(reinterpret_cast<const char*>(name), kind))
            return true;
    return false;
}

// A line of size pixels shown over shown pixels by the nearest pixel: shown pixel i is
// pixel i * size / shown. The shown pixels that come from the pixels [from, to).
std::pair<int32_t, int32_t> Covered(int32_t from, int32_t to, int32_t size, int32_t shown)
{
    return {int32_t((int64_t(from) * shown + size - 1) / size),
            int32_t((int64_t(to) * shown + size - 1) / size)};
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
    // OpenGL drawn by the processor costs far more than the window's own framebuffer, which
    // takes the changed rectangles alone; the 3-D device needs the renderer, though.
    framebuffer = !sharedWith3D && bitCount == 32 && OpenGlInSoftware(renderer);
    if (framebuffer)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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

bool SdlScreen::OnFramebuffer() const
{
    return framebuffer && !showEveryFrame;
}

bool SdlScreen::Upload(const Surface& primary, const SurfaceRect& area)
{
    if (OnFramebuffer())
        return true;
    const SDL_Rect rect{area.left, area.top, area.Width(), area.Height()};
    const uint8_t* first =
        primary.Row(area.top) + ptrdiff_t(area.left) * (primary.Format().bitCount / 8);
    return SDL_UpdateTexture(texture, &rect, first, primary.Pitch()) == 0;
}

bool SdlScreen::Present(const Surface& primary, const std::vector<SurfaceRect>& changed, bool whole)
{
    if (OnFramebuffer() && PresentOnFramebuffer(primary, changed, whole))
        return true;
    if (OnFramebuffer())
    {
        // No framebuffer of a layout it can copy to: the renderer shows the frame from now on.
        framebuffer = false;
        SurfaceRect all{0, 0, modeWidth, modeHeight};
        if (!Upload(primary, all))
            return false;
    }
    // Bars beside a letterboxed frame are cleared; a frame that covers the output is not.
    if (!FrameFillsOutput())
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (SDL_RenderCopy(renderer, texture, nullptr, nullptr) != 0)
        return false;
    SDL_RenderPresent(renderer);
    // The renderer drew over the framebuffer's picture.
    shownSurface = nullptr;
    return true;
}

bool SdlScreen::PresentOnFramebuffer(const Surface& primary,
                                     const std::vector<SurfaceRect>& changed, bool whole)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
                     surface->format->format != SDL_PIXELFORMAT_ARGB8888))
        return false;
    // A new framebuffer (a new window size) starts blank.
    if (surface != shownSurface || surface->w != shownSurfaceW || surface->h != shownSurfaceH)
        whole = true;
    shownSurface = surface;
    shownSurfaceW = surface->w;
    shownSurfaceH = surface->h;
    // The picture letterboxed into the window, as the renderer's logical size shows it. A
    // framebuffer made before the window took its size may be larger than the window.
    const int32_t outW = outputWidth;
    const int32_t outH = outputHeight;
    if (outW <= 0 || outH <= 0 || surface->w < outW || surface->h < outH)
        return false;
    int32_t shownW = outW;
    int32_t shownH = int32_t(int64_t(modeHeight) * outW / modeWidth);
    if (shownH > outH)
    {
        shownH = outH;
        shownW = int32_t(int64_t(modeWidth) * outH / modeHeight);
    }
    const int32_t left = (outW - shownW) / 2;
    const int32_t top = (outH - shownH) / 2;
    if (int32_t(columns.size()) != shownW || columnsFrom != modeWidth)
    {
        columns.resize(size_t(shownW));
        for (int32_t x = 0; x < shownW; ++x)
            columns[size_t(x)] = int32_t(int64_t(x) * modeWidth / shownW);
        columnsFrom = modeWidth;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    std::vector<SDL_Rect> shown;
    if (whole)
    {
        for (int32_t y = 0; y < outH; ++y)
            std::memset(static_cast<uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch, 0,
                        size_t(outW) * 4);
        CopyScaled(primary, SurfaceRect{0, 0, modeWidth, modeHeight}, surface, left, top, shownW,
                   shownH);
        shown.push_back(SDL_Rect{0, 0, outW, outH});
    }
    else
        for (const SurfaceRect& area : changed)
        {
            const SDL_Rect rect = CopyScaled(primary, area, surface, left, top, shownW, shownH);
            if (rect.w > 0 && rect.h > 0)
                shown.push_back(rect);
        }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return shown.empty() ||
           SDL_UpdateWindowSurfaceRects(window, shown.data(), int(shown.size())) == 0;
}

SDL_Rect SdlScreen::CopyScaled(const Surface& primary, const SurfaceRect& area,
                               SDL_Surface* surface, int32_t left, int32_t top, int32_t shownW,
                               int32_t shownH) const
{
    const auto [x0, x1] = Covered(area.left, area.right, modeWidth, shownW);
    const auto [y0, y1] = Covered(area.top, area.bottom, modeHeight, shownH);
    for (int32_t y = y0; y < y1; ++y)
    {
        const auto* from = reinterpret_cast<const uint32_t*>(
            primary.Row(int32_t(int64_t(y) * modeHeight / shownH)));
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                               ptrdiff_t(y + top) * surface->pitch) +
                   left;
        if (shownW == modeWidth)
            std::memcpy(to + x0, from + x0, size_t(x1 - x0) * 4);
        else
            for (int32_t x = x0; x < x1; ++x)
                to[x] = from[columns[size_t(x)]];
    }
    return SDL_Rect{left + x0, top + y0, x1 - x0, y1 - y0};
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
    shownSurface = nullptr;
    window = nullptr;
}

} // namespace Vorn::Platform
