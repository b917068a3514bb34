#include "platform/device3d/SdlDevice3D.h"

#include "platform/window/DisplayLossWatch.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vorn::Platform
{

namespace
{

class SdlTexture3D : public Texture3D
{
public:
    SdlTexture3D(SDL_Texture* made, int32_t w, int32_t h, TexelFormat f)
        : texture(made), width(w), height(h), format(f)
    {
    }

    SDL_Texture* texture;
    int32_t width;
    int32_t height;
    TexelFormat format;
    bool linear = false;
};

SdlTexture3D* Sdl(Texture3D* texture)
{
    return static_cast<SdlTexture3D*>(texture);
}

// Pixel centres lie at whole coordinates for our vertices and half-way for SDL's.
constexpr float kPixelCentre = 0.5f;
constexpr int32_t kNoLimit = 16384;
constexpr uint32_t kOpenGlString = 0x1F00; // GL_VENDOR; GL_RENDERER follows it

struct FormatPair
{
    TexelFormat texel;
    uint32_t sdl;
};

constexpr FormatPair kFormats[] = {
    {TexelFormat::Argb8888, SDL_PIXELFORMAT_ARGB8888},
    {TexelFormat::Argb4444, SDL_PIXELFORMAT_ARGB4444},
    {TexelFormat::Rgb565, SDL_PIXELFORMAT_RGB565},
};

uint32_t SdlFormat(TexelFormat format)
{
    for (const FormatPair& pair : kFormats)
        if (pair.texel == format)
            return pair.sdl;
    return SDL_PIXELFORMAT_UNKNOWN;
}

SDL_BlendMode SdlBlend(Blend3D blend)
{
    return blend == Blend3D::Normal ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
}

SDL_Color SdlColor(uint32_t argb)
{
    return SDL_Color{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

void Fnv1a(uint64_t& hash, const std::string& text)
{
    for (const unsigned char c : text)
    {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    hash ^= 0xFF;
    hash *= 0x100000001B3ull;
}

std::string FileHolding(const void* symbol)
{
    Dl_info info{};
    if (symbol && dladdr(symbol, &info) != 0 && info.dli_fname)
        return info.dli_fname;
    return {};
}

// A quad drawn as two triangles that is an upright rectangle with one colour and texture
// coordinates running along its sides: drawn as a fill or an unscaled copy, which every
// renderer puts exactly on the pixels it covers (SDL's software renderer samples textured
// triangles a little off).
struct Rectangle
{
    SDL_FRect area{};
    float u0 = 0;
    float v0 = 0;
    float u1 = 0;
    float v1 = 0;
    uint32_t color = 0;
};

bool AsRectangle(const Vertex3D* v, int32_t count, const int32_t* indices, int32_t indexCount,
                 Rectangle& out)
{
    if (count != 4 || indexCount != 6)
        return false;
    static constexpr int32_t kStrip[6] = {0, 1, 2, 1, 2, 3};
    if (!std::equal(indices, indices + 6, kStrip))
        return false;
    // Top-left, bottom-left, top-right, bottom-right.
    const bool upright = v[0].x == v[1].x && v[2].x == v[3].x && v[0].y == v[2].y &&
                         v[1].y == v[3].y && v[0].x < v[2].x && v[0].y < v[1].y;
    const bool alongSides =
        v[0].u == v[1].u && v[2].u == v[3].u && v[0].v == v[2].v && v[1].v == v[3].v;
    const bool oneColour =
        v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
    if (!upright || !alongSides || !oneColour)
        return false;
    out.area =
        SDL_FRect{v[0].x + kPixelCentre, v[0].y + kPixelCentre, v[2].x - v[0].x, v[1].y - v[0].y};
    out.u0 = v[0].u;
    out.v0 = v[0].v;
    out.u1 = v[2].u;
    out.v1 = v[1].v;
    out.color = v[0].color;
    return true;
}

// The texel rectangle of texture coordinates that fall on whole texels; false otherwise.
bool TexelRect(const Rectangle& r, int32_t width, int32_t height, SDL_Rect& out,
               SDL_RendererFlip& flip)
{
    const float x0 = std::min(r.u0, r.u1) * float(width);
    const float x1 = std::max(r.u0, r.u1) * float(width);
    const float y0 = r.v0 * float(height);
    const float y1 = r.v1 * float(height);
    if (x0 != std::floor(x0) || x1 != std::floor(x1) || y0 != std::floor(y0) ||
        y1 != std::floor(y1) || x0 < 0 || y0 < 0 || x1 > float(width) || y1 > float(height) ||
        x1 <= x0 || y1 <= y0)
        return false;
    out = SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    flip = r.u0 > r.u1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    return true;
}

bool IsOpenGl(const char* name)
{
    return name && std::strncmp(name, "opengl", 6) == 0;
}

SDL_Renderer* MakeRenderer(SDL_Window* window, bool software)
{
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (software)
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Renderer* made = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    return made ? made : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

SdlDevice3D::SdlDevice3D(bool software) : forceSoftware(software) {}

SdlDevice3D::~SdlDevice3D()
{
    Close();
}

bool SdlDevice3D::RendererAlive() const
{
    // With the display gone the renderer's context is dead: using it can crash.
    return renderer && window && !DisplayLossWatch::Lost() &&
           SDL_GetWindowFromID(windowId) == window && SDL_GetRenderer(window) == renderer;
}

bool SdlDevice3D::Owns(Texture3D* texture) const
{
    return texture && textures.count(texture) != 0 && RendererAlive();
}

Device3DResult SdlDevice3D::Open(uint32_t id, int32_t width, int32_t height)
{
    Close();
    if (width <= 0 || height <= 0)
        return Device3DResult::InvalidParams;
    window = SDL_GetWindowFromID(id);
    windowId = id;
    if (!window)
        return Device3DResult::NoWindow;
    renderer = SDL_GetRenderer(window);
    if (!renderer)
    {
        renderer = MakeRenderer(window, forceSoftware);
        ownRenderer = renderer != nullptr;
    }
    if (!renderer)
        return Device3DResult::Unsupported;
    if (!SDL_RenderTargetSupported(renderer))
        return Device3DResult::Unsupported;
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                              height);
    if (!frame)
        return Device3DResult::OutOfVideoMemory;
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    target = Target3D::Frame;
    if (SDL_SetRenderTarget(renderer, frame) != 0)
    {
        Close();
        return Device3DResult::Generic;
    }
    return Device3DResult::Ok;
}

void SdlDevice3D::Close()
{
    // A destroyed window took its renderer and every texture with it.
    if (RendererAlive())
    {
        for (Texture3D* texture : textures)
            SDL_DestroyTexture(Sdl(texture)->texture);
        SDL_SetRenderTarget(renderer, nullptr);
        if (scratch)
            SDL_DestroyTexture(scratch);
        if (frame)
            SDL_DestroyTexture(frame);
        if (ownRenderer)
            SDL_DestroyRenderer(renderer);
    }
    for (Texture3D* texture : textures)
        delete texture;
    textures.clear();
    scratch = nullptr;
    scratchWidth = 0;
    scratchHeight = 0;
    frame = nullptr;
    renderer = nullptr;
    ownRenderer = false;
    window = nullptr;
    vsyncState = -1;
}

Device3DInfo SdlDevice3D::Info()
{
    Device3DInfo info;
    SDL_RendererInfo sdl;
    if (!renderer || SDL_GetRendererInfo(renderer, &sdl) != 0)
        return info;
    info.name = sdl.name ? sdl.name : "";
    info.description = info.name;
    info.accelerated = countAsAccelerated || ((sdl.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                                              (sdl.flags & SDL_RENDERER_SOFTWARE) == 0);
    info.maxTextureWidth = sdl.max_texture_width > 0 ? sdl.max_texture_width : kNoLimit;
    info.maxTextureHeight = sdl.max_texture_height > 0 ? sdl.max_texture_height : kNoLimit;
    for (uint32_t i = 0; i < sdl.num_texture_formats; ++i)
        for (const FormatPair& pair : kFormats)
            if (sdl.texture_formats[i] == pair.sdl)
                info.textureFormats |= uint32_t(pair.texel);
    const void* driverEntry = reinterpret_cast<const void*>(&SDL_CreateRenderer);
    std::string vendor;
    if (IsOpenGl(sdl.name))
    {
        using GetString = const unsigned char* (*)(uint32_t);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString)
        {
            const unsigned char* maker = getString(kOpenGlString);
            const unsigned char* model = getString(kOpenGlString + 1);
            vendor = maker ? reinterpret_cast<const char*>(maker) : "";
            if (model)
                info.description = vendor + " " + reinterpret_cast<const char*>(model);
            driverEntry = reinterpret_cast<const void*>(getString);
        }
    }
    info.driverFile = FileHolding(driverEntry);
    uint64_t first = 0xCBF29CE484222325ull;
    uint64_t second = 0x84222325CBF29CE4ull;
    for (const std::string& part : {info.name, info.description, std::to_string(sdl.flags)})
    {
        Fnv1a(first, part);
        Fnv1a(second, part + "\x01");
    }
    std::memcpy(info.identifier.data(), &first, 8);
    std::memcpy(info.identifier.data() + 8, &second, 8);
    return info;
}

Texture3D* SdlDevice3D::CreateTexture(int32_t width, int32_t height, TexelFormat format)
{
    if (!RendererAlive() || width <= 0 || height <= 0)
        return nullptr;
    SDL_Texture* made =
        SDL_CreateTexture(renderer, SdlFormat(format), SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!made)
        return nullptr;
    auto* texture = new SdlTexture3D(made, width, height, format);
    textures.insert(texture);
    return texture;
}

void SdlDevice3D::DestroyTexture(Texture3D* texture)
{
    if (!texture || textures.erase(texture) == 0)
        return;
    if (RendererAlive())
        SDL_DestroyTexture(Sdl(texture)->texture);
    delete texture;
}

Device3DResult SdlDevice3D::LockTexture(Texture3D* made, TexelLock& out)
{
    out = TexelLock{};
    if (!Owns(made))
        return Device3DResult::InvalidParams;
    SdlTexture3D* texture = Sdl(made);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture->texture, nullptr, &pixels, &pitch) != 0)
        return Device3DResult::Generic;
    out = TexelLock{static_cast<uint8_t*>(pixels), pitch, texture->width, texture->height,
                    texture->format};
    return Device3DResult::Ok;
}

Device3DResult SdlDevice3D::UnlockTexture(Texture3D* texture)
{
    if (!Owns(texture))
        return Device3DResult::InvalidParams;
    SDL_UnlockTexture(Sdl(texture)->texture);
    return Device3DResult::Ok;
}

SDL_Texture* SdlDevice3D::Scratch(int32_t width, int32_t height)
{
    if (scratch && scratchWidth >= width && scratchHeight >= height)
        return scratch;
    if (scratch)
        SDL_DestroyTexture(scratch);
    scratchWidth = std::max(width, scratchWidth);
    scratchHeight = std::max(height, scratchHeight);
    scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                scratchWidth, scratchHeight);
    if (scratch)
        SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_NONE);
    else
        scratchWidth = scratchHeight = 0;
    return scratch;
}

Device3DResult SdlDevice3D::ReadTexture(Texture3D* made, uint32_t* argb, int32_t pitch)
{
    if (!Owns(made) || !argb || pitch < Sdl(made)->width * 4)
        return Device3DResult::InvalidParams;
    SdlTexture3D* texture = Sdl(made);
    SDL_Texture* copy = Scratch(texture->width, texture->height);
    if (!copy)
        return Device3DResult::OutOfVideoMemory;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture->texture, &mode);
    SDL_SetTextureBlendMode(texture->texture, SDL_BLENDMODE_NONE);
    const SDL_Rect area{0, 0, texture->width, texture->height};
    int failed = SDL_SetRenderTarget(renderer, copy);
    failed = failed || SDL_RenderCopy(renderer, texture->texture, nullptr, &area);
    failed = failed || SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, argb, pitch);
    SDL_SetTextureBlendMode(texture->texture, mode);
    SDL_SetRenderTarget(renderer, target == Target3D::Frame ? frame : nullptr);
    return failed ? Device3DResult::Generic : Device3DResult::Ok;
}

Device3DResult SdlDevice3D::SetTarget(Target3D which)
{
    // Drawing reaches the window's own context from here on, and at Present.
    if (which == Target3D::Screen)
        DisplayLossWatch::Check();
    if (!RendererAlive() || !frame)
        return Device3DResult::Generic;
    if (SDL_SetRenderTarget(renderer, which == Target3D::Frame ? frame : nullptr) != 0)
        return Device3DResult::Generic;
    target = which;
    return Device3DResult::Ok;
}

Device3DResult SdlDevice3D::Clear(uint32_t argb)
{
    if (!RendererAlive())
        return Device3DResult::Generic;
    const SDL_Color c = SdlColor(argb);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    return SDL_RenderClear(renderer) == 0 ? Device3DResult::Ok : Device3DResult::Generic;
}

void SdlDevice3D::ConvertVertices(const Vertex3D* vertices, int32_t count)
{
    converted.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const Vertex3D& v = vertices[i];
        converted[size_t(i)] = SDL_Vertex{SDL_FPoint{v.x + kPixelCentre, v.y + kPixelCentre},
                                          SdlColor(v.color), SDL_FPoint{v.u, v.v}};
    }
}

Device3DResult SdlDevice3D::DrawTriangles(Texture3D* texture, bool linear, Blend3D blend,
                                          const Vertex3D* vertices, int32_t vertexCount,
                                          const int32_t* indices, int32_t indexCount)
{
    if (!RendererAlive() || (texture && !Owns(texture)))
        return Device3DResult::Generic;
    if (!vertices || vertexCount < 0 || !indices || indexCount < 0 || indexCount % 3 != 0)
        return Device3DResult::InvalidParams;
    for (int32_t i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount)
            return Device3DResult::InvalidParams;
    if (indexCount == 0)
        return Device3DResult::Ok;
    SDL_Texture* sdlTexture = texture ? Sdl(texture)->texture : nullptr;
    if (sdlTexture)
    {
        SDL_SetTextureBlendMode(sdlTexture, SdlBlend(blend));
        SdlTexture3D* made = Sdl(texture);
        if (made->linear != linear)
        {
            // The renderer sets sampling on the texture at once, so draws still queued
            // with the other sampling go first.
            SDL_RenderFlush(renderer);
            SDL_SetTextureScaleMode(sdlTexture,
                                    linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            made->linear = linear;
        }
    }
    else
    {
        SDL_SetRenderDrawBlendMode(renderer, SdlBlend(blend));
    }
    Rectangle rectangle;
    if (AsRectangle(vertices, vertexCount, indices, indexCount, rectangle))
    {
        const SDL_Color c = SdlColor(rectangle.color);
        if (!sdlTexture)
        {
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            return SDL_RenderFillRectF(renderer, &rectangle.area) == 0 ? Device3DResult::Ok
                                                                       : Device3DResult::Generic;
        }
        SDL_Rect texels;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        const SdlTexture3D* made = Sdl(texture);
        // Scaled copies stay triangles: the software renderer's scaled copy misreads parts
        // of textures.
        if (TexelRect(rectangle, made->width, made->height, texels, flip) &&
            float(texels.w) == rectangle.area.w && float(texels.h) == rectangle.area.h)
        {
            SDL_SetTextureColorMod(sdlTexture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(sdlTexture, c.a);
            const int failed = SDL_RenderCopyExF(renderer, sdlTexture, &texels, &rectangle.area,
                                                 0.0, nullptr, flip);
            SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
            SDL_SetTextureAlphaMod(sdlTexture, 255);
            return failed == 0 ? Device3DResult::Ok : Device3DResult::Generic;
        }
    }
    ConvertVertices(vertices, vertexCount);
    return SDL_RenderGeometry(renderer, sdlTexture, converted.data(), vertexCount, indices,
                              indexCount) == 0
               ? Device3DResult::Ok
               : Device3DResult::Generic;
}

Device3DResult SdlDevice3D::DrawLines(uint32_t argb, Blend3D blend, const Vertex3D* points,
                                      int32_t count)
{
    if (!RendererAlive())
        return Device3DResult::Generic;
    if (!points || count < 0)
        return Device3DResult::InvalidParams;
    std::vector<SDL_FPoint> path(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        path[size_t(i)] = SDL_FPoint{points[i].x + kPixelCentre, points[i].y + kPixelCentre};
    const SDL_Color c = SdlColor(argb);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer, SdlBlend(blend));
    return SDL_RenderDrawLinesF(renderer, path.data(), count) == 0 ? Device3DResult::Ok
                                                                   : Device3DResult::Generic;
}

Device3DResult SdlDevice3D::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                                       PixelReadBack& out)
{
    out = PixelReadBack{};
    if (!RendererAlive())
        return Device3DResult::Generic;
    if (width <= 0 || height <= 0)
        return Device3DResult::InvalidParams;
    out.width = width;
    out.height = height;
    out.pitch = width * 4;
    out.bytes.assign(size_t(out.pitch) * size_t(height), 0);
    const SDL_Rect area{x, y, width, height};
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, out.bytes.data(),
                             out.pitch) != 0)
        return Device3DResult::Generic;
    return Device3DResult::Ok;
}

Device3DResult SdlDevice3D::DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!RendererAlive() || target != Target3D::Screen)
        return Device3DResult::Generic;
    const SDL_Rect area{x, y, width, height};
    return SDL_RenderCopy(renderer, frame, nullptr, &area) == 0 ? Device3DResult::Ok
                                                                : Device3DResult::Generic;
}

Device3DResult SdlDevice3D::Present(bool vsync)
{
    DisplayLossWatch::Check();
    if (!RendererAlive())
        return Device3DResult::Generic;
    if (vsyncState != int(vsync))
    {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
            SDL_RenderSetVSync(renderer, vsync ? 1 : 0);
        vsyncState = int(vsync);
    }
    SDL_RenderPresent(renderer);
    return Device3DResult::Ok;
}

} // namespace Vorn::Platform
