#pragma once

#include "platform/device3d/Device3DResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Platform
{

// Texel layouts of a texture. The values are bits, so that a set of them fits in a word.
enum class TexelFormat : uint32_t
{
    Argb8888 = 1,
    Argb4444 = 2,
    Rgb565 = 4,
};

// How drawn pixels meet the target: (source alpha, one minus source alpha) or
// (source alpha, one).
enum class Blend3D
{
    Normal,
    Additive,
};

// Where drawing goes: the frame (a picture of the draw size kept between presents) or
// the window, in the screen's coordinates, while a present is being put together.
enum class Target3D
{
    Frame,
    Screen,
};

// A pre-transformed vertex. Pixel (x, y) has its centre at the whole coordinates (x, y);
// the device moves positions to its own convention. u and v run 0..1 over the texture.
struct Vertex3D
{
    float x = 0;
    float y = 0;
    uint32_t color = 0; // ARGB; it modulates the texels
    float u = 0;
    float v = 0;
};

// What the device is and can do.
struct Device3DInfo
{
    std::string name;        // the renderer's name
    std::string description; // the adapter as a person would name it
    std::string driverFile;  // the driver's file, empty when unknown
    std::array<uint8_t, 16> identifier{};
    bool accelerated = false;
    int32_t minTextureWidth = 1;
    int32_t minTextureHeight = 1;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t maxTextureAspect = 0; // 0: no limit
    uint32_t textureFormats = 0;  // TexelFormat bits
};

// A locked texture: rows of its texels at pitch bytes.
struct TexelLock
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    TexelFormat format = TexelFormat::Argb8888;
};

// Pixels read from the target: rows of width pixels of bitCount bits at pitch bytes.
struct PixelReadBack
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    int32_t bitCount = 32;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
    std::vector<uint8_t> bytes;
};

// A texture of a device; each device makes its own kind.
class Texture3D
{
public:
    virtual ~Texture3D() = default;
};

// The accelerated drawing device of one window: textures, textured and coloured triangles,
// lines, two blend modes, point or linear sampling with clamped addressing, read-back, and
// the frame it draws into, shown letterboxed by a present. Main thread only.
class Device3D
{
public:
    virtual ~Device3D() = default;

    // Makes the device on the window with a frame of width x height, the target from then on.
    virtual Device3DResult Open(uint32_t windowId, int32_t width, int32_t height) = 0;
    // Destroys the frame and every texture still made.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual Device3DInfo Info() = 0;

    // Null when the texture cannot be made.
    virtual Texture3D* CreateTexture(int32_t width, int32_t height, TexelFormat format) = 0;
    virtual void DestroyTexture(Texture3D* texture) = 0;
    // The texels for writing; the unlock hands them to the device.
    virtual Device3DResult LockTexture(Texture3D* texture, TexelLock& out) = 0;
    virtual Device3DResult UnlockTexture(Texture3D* texture) = 0;
    // The whole texture as ARGB words, rows at pitch bytes.
    virtual Device3DResult ReadTexture(Texture3D* texture, uint32_t* argb, int32_t pitch) = 0;

    virtual Device3DResult SetTarget(Target3D target) = 0;
    // Fills the whole target.
    virtual Device3DResult Clear(uint32_t argb) = 0;
    // Triangles of three indices each; without a texture the vertex colours are drawn.
    virtual Device3DResult DrawTriangles(Texture3D* texture, bool linear, Blend3D blend,
                                         const Vertex3D* vertices, int32_t vertexCount,
                                         const int32_t* indices, int32_t indexCount) = 0;
    // Connected segments through the points' positions, in one colour; the last point's
    // pixel is drawn too.
    virtual Device3DResult DrawLines(uint32_t argb, Blend3D blend, const Vertex3D* points,
                                     int32_t count) = 0;
    // Pixels of the current target.
    virtual Device3DResult ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height,
                                      PixelReadBack& out) = 0;
    // On the screen target: the frame copied into the rectangle.
    virtual Device3DResult DrawFrame(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Shows what was drawn on the screen target, waiting for the vertical blank when asked.
    virtual Device3DResult Present(bool vsync) = 0;
};

} // namespace Vorn::Platform
