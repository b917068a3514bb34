/*
 * Replaces a 3-D device with one that keeps textures as byte arrays and logs draws, targets and
 * presents for tests to inspect. Open must succeed before CreateTexture gives anything; textures
 * are then locked, written and drawn by pointer until DestroyTexture or Close frees them. Tests
 * set the result fields to make opening, drawing or target changes fail. Draws and targets are
 * logged even when the result reported is a failure.
 */
#pragma once

#include "platform/device3d/Device3D.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace Vorn
{

// The fake device's textures: texels in memory.
class FakeTexture : public Platform::Texture3D
{
public:
    int32_t width = 0;
    int32_t height = 0;
    Platform::TexelFormat format = Platform::TexelFormat::Argb8888;
    std::vector<uint8_t> texels;
    // Counts every lock ever taken; unlocking does not lower it.
    int locks = 0;

    // Every format other than Argb8888 is taken to use two bytes a texel.
    int32_t Bytes() const { return format == Platform::TexelFormat::Argb8888 ? 4 : 2; }
    uint32_t At(int32_t x, int32_t y) const
    {
        // Starts at zero because a 16-bit texel fills just two of the four bytes. In a texture 8
        // wide, texel (3, 2) at two bytes lies at offset (2 * 8 + 3) * 2 = 38.
        uint32_t value = 0;
        std::memcpy(&value, &texels[size_t(y * width + x) * size_t(Bytes())], size_t(Bytes()));
        return value;
    }
};

// A 3-D device that draws nothing: it keeps textures in memory, records every draw and
// can be told to fail. Its read-back returns a blank target of the depth asked for.
class FakeDevice3D : public Platform::Device3D
{
public:
    using Result = Platform::Device3DResult;

    struct Draw
    {
        // Not owned, and left dangling once the texture is destroyed, so compare it but do not
        // follow it then. Null for lines.
        Platform::Texture3D* texture = nullptr;
        bool linear = false;
        Platform::Blend3D blend = Platform::Blend3D::Normal;
        std::vector<Platform::Vertex3D> vertices;
        std::vector<int32_t> indices;
        bool lines = false;
    };

    Platform::Device3DInfo info;
    Result openResult = Result::Ok;
    Result drawResult = Result::Ok;
    Result targetResult = Result::Ok;
    bool failCreate = false;
    int32_t readBackBits = 32;

    bool open = false;
    uint32_t openedWindow = 0;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int created = 0;
    int presents = 0;
    std::vector<Draw> draws;
    std::vector<Platform::Target3D> targets;
    // Owns the textures, keyed by the pointer handed out, so a lookup also tells whether a handle
    // is still live.
    std::map<Platform::Texture3D*, std::unique_ptr<FakeTexture>> textures;

    FakeDevice3D()
    {
        info.name = "fake";
        info.description = "Fake Adapter 3000";
        info.accelerated = true;
        info.maxTextureWidth = 4096;
        info.maxTextureHeight = 4096;
        // Advertises one format; a test can change it. CreateTexture does not check against it.
        info.textureFormats = uint32_t(Platform::TexelFormat::Argb8888);
        info.identifier.fill(7);
    }

    Result Open(uint32_t windowId, int32_t width, int32_t height) override
    {
        // A failed open leaves the earlier state as it was, including open itself.
        if (openResult == Result::Ok)
        {
            open = true;
            openedWindow = windowId;
            frameWidth = width;
            frameHeight = height;
        }
        return openResult;
    }
    void Close() override
    {
        open = false;
        // Every handle given out becomes invalid here, while the draws and counters stay readable.
        textures.clear();
    }
    bool IsOpen() const override { return open; }
    Platform::Device3DInfo Info() override { return info; }

    Platform::Texture3D* CreateTexture(int32_t width, int32_t height,
                                       Platform::TexelFormat format) override
    {
        if (failCreate || !open)
            return nullptr;
        auto texture = std::make_unique<FakeTexture>();
        texture->width = width;
        texture->height = height;
        texture->format = format;
        // Texels start as 0xCD bytes, so one that was never written does not read as zero.
        texture->texels.assign(size_t(width * height * texture->Bytes()), 0xCD);
        // The raw pointer is taken before the move, which leaves texture empty.
        Platform::Texture3D* made = texture.get();
        textures[made] = std::move(texture);
        ++created;
        return made;
    }
    void DestroyTexture(Platform::Texture3D* texture) override { textures.erase(texture); }
    Result LockTexture(Platform::Texture3D* made, Platform::TexelLock& out) override
    {
        // Checked first because operator[] would insert a null entry for an unknown handle.
        if (!textures.count(made))
            return Result::InvalidParams;
        FakeTexture* texture = textures[made].get();
        ++texture->locks;
        // The lock points straight at the stored texels, with rows packed at width times bytes per
        // texel. Writes therefore take effect at once and UnlockTexture has nothing to copy.
        out = Platform::TexelLock{texture->texels.data(), texture->width * texture->Bytes(),
                                  texture->width, texture->height, texture->format};
        return Result::Ok;
    }
    Result UnlockTexture(Platform::Texture3D* texture) override
    {
        return textures.count(texture) ? Result::Ok : Result::InvalidParams;
    }
    // As an SDL renderer converts them: four-bit channels n x 17, 565 with bit replication.
    Result ReadTexture(Platform::Texture3D* made, uint32_t* argb, int32_t pitch) override
    {
        if (!textures.count(made))
            return Result::InvalidParams;
        // The pitch is in bytes but argb is indexed by pixel, hence the division by 4 below: a
        // pitch of 256 steps 64 pixels a row.
        const FakeTexture* texture = textures[made].get();
        for (int32_t y = 0; y < texture->height; ++y)
            for (int32_t x = 0; x < texture->width; ++x)
                argb[size_t(y) * size_t(pitch / 4) + size_t(x)] =
                    Expand(*texture, texture->At(x, y));
        return Result::Ok;
    }
    Result SetTarget(Platform::Target3D target) override
    {
        targets.push_back(target);
        return targetResult;
    }
    Result Clear(uint32_t) override { return Result::Ok; }
    Result DrawTriangles(Platform::Texture3D* texture, bool linear, Platform::Blend3D blend,
                         const Platform::Vertex3D* vertices, int32_t vertexCount,
                         const int32_t* indices, int32_t indexCount) override
    {
        // Vertices and indices are copied, so the caller may reuse its arrays after the call.
        draws.push_back(Draw{texture, linear, blend,
                             std::vector<Platform::Vertex3D>(vertices, vertices + vertexCount),
                             std::vector<int32_t>(indices, indices + indexCount), false});
        return drawResult;
    }
    Result DrawLines(uint32_t argb, Platform::Blend3D blend, const Platform::Vertex3D* points,
                     int32_t count) override
    {
        // The line colour is not recorded, so a test can check points and blend but not argb.
        draws.push_back(Draw{nullptr,
                             false,
                             blend,
                             std::vector<Platform::Vertex3D>(points, points + count),
                             {},
                             true});
        return drawResult;
    }
    Result ReadPixels(int32_t, int32_t, int32_t width, int32_t height,
                      Platform::PixelReadBack& out) override
    {
        out = Platform::PixelReadBack{};
        out.width = width;
        out.height = height;
        out.bitCount = readBackBits;
        // Four bytes a pixel whatever readBackBits says: a width of 64 gives 256 bytes a row even
        // at 16 bits.
        out.pitch = width * 4;
        out.bytes.assign(size_t(out.pitch * height), 0);
        return Result::Ok;
    }
    Result DrawFrame(int32_t, int32_t, int32_t, int32_t) override { return Result::Ok; }
    Result Present(bool) override
    {
        ++presents;
        return Result::Ok;
    }

    // Throws std::out_of_range for a texture that is unknown or already destroyed.
    FakeTexture* Texel(Platform::Texture3D* texture) { return textures.at(texture).get(); }

    // Draws of triangles, leaving out lines.
    size_t TriangleDraws() const
    {
        size_t n = 0;
        for (const Draw& d : draws)
            n += !d.lines;
        return n;
    }

private:
    static uint32_t Expand(const FakeTexture& texture, uint32_t value)
    {
        if (texture.format == Platform::TexelFormat::Argb8888)
            return value;
        // Multiplying by 0x11 repeats a four-bit digit, so 0 stays 0 and F becomes FF: 0x8F04
        // turns into 0x88FF0044.
        if (texture.format == Platform::TexelFormat::Argb4444)
            return (((value >> 12) & 0xF) * 0x11u) << 24 | (((value >> 8) & 0xF) * 0x11u) << 16 |
                   (((value >> 4) & 0xF) * 0x11u) << 8 | ((value & 0xF) * 0x11u);
        // Any remaining format is read as 565 and made opaque. The top bits of each channel refill
        // its low bits, so full scale reaches 255: 0x8400 has r = 16 and g = 32, giving 132 and
        // 130, or 0xFF848200.
        const uint32_t r = (value >> 11) & 0x1F, g = (value >> 5) & 0x3F, b = value & 0x1F;
        return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) |
               (b << 3 | b >> 2);
    }
};

} // namespace Vorn
