#pragma once

#include "platform/device3d/Device3D.h"

#include <set>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace Vorn::Platform
{

// The device over SDL_Renderer: the window's renderer (made when the window has none),
// a render-target texture as the frame, streaming textures, SDL_RenderGeometry for the
// triangles. A renderer made here is SDL's software one when software is forced (tests),
// else the first that can render into textures.
class SdlDevice3D : public Device3D
{
public:
    explicit SdlDevice3D(bool forceSoftware = false);
    ~SdlDevice3D() override;
    SdlDevice3D(const SdlDevice3D&) = delete;
    SdlDevice3D& operator=(const SdlDevice3D&) = delete;

    Device3DResult Open(uint32_t windowId, int32_t width, int32_t height) override;
    void Close() override;
    bool IsOpen() const override { return frame != nullptr; }
    Device3DInfo Info() override;

    Texture3D* CreateTexture(int32_t width, int32_t height, TexelFormat format) override;
    void DestroyTexture(Texture3D* texture) override;
    Device3DResult LockTexture(Texture3D* texture, TexelLock& out) override;
    Device3DResult UnlockTexture(Texture3D* texture) override;
    Device3DResult ReadTexture(Texture3D* texture, uint32_t* argb, int32_t pitch) override;

    Device3DResult SetTarget(Target3D target) override;
    Device3DResult Clear(uint32_t argb) override;
    Device3DResult DrawTriangles(Texture3D* texture, bool linear, Blend3D blend,
                                 const Vertex3D* vertices, int32_t vertexCount,
                                 const int32_t* indices, int32_t indexCount) override;
    Device3DResult DrawLines(uint32_t argb, Blend3D blend, const Vertex3D* points,
                             int32_t count) override;
    Device3DResult ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                              PixelReadBack& out) override;
    Device3DResult DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    Device3DResult Present(bool vsync) override;

    // Test hook: the renderer counts as accelerated, so that the 3-D test runs on SDL's
    // software renderer.
    void CountAsAccelerated(bool on) { countAsAccelerated = on; }

private:
    bool RendererAlive() const;
    bool Owns(Texture3D* texture) const;
    // The scratch target for texture read-back, at least width x height.
    SDL_Texture* Scratch(int32_t width, int32_t height);
    void ConvertVertices(const Vertex3D* vertices, int32_t count);

    bool forceSoftware;
    bool countAsAccelerated = false;
    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    SDL_Renderer* renderer = nullptr;
    bool ownRenderer = false;
    SDL_Texture* frame = nullptr;
    SDL_Texture* scratch = nullptr;
    int32_t scratchWidth = 0;
    int32_t scratchHeight = 0;
    Target3D target = Target3D::Frame;
    int vsyncState = -1;
    std::set<Texture3D*> textures;
    std::vector<SDL_Vertex> converted;
};

} // namespace Vorn::Platform
