#pragma once

#include "framework/graphics/TextureFormat.h"
#include "framework/graphics/TextureSizes.h"

#include <cstdint>
#include <vector>

namespace Vorn
{

namespace Platform
{
class Texture3D;
}

class D3DInterface;
class MemoryImage;

struct TexturePiece
{
    Platform::Texture3D* texture = nullptr;
    int32_t width = 64;
    int32_t height = 64;
};

// An image's textures: its pixels cut into pieces of device-friendly sizes, row by row,
// uploaded in one format and refreshed when the image's pixels change. It hangs on the
// image (textureRecord) and is made and freed only by the 3-D path.
class TextureGrid
{
public:
    std::vector<TexturePiece> pieces;
    int32_t builtWidth = 0;
    int32_t builtHeight = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t pieceWidth = 64;
    int32_t pieceHeight = 64;
    int32_t builtChangeCount = 0;
    int64_t textureBytes = 0;
    // The image's extent in regular pieces.
    float maxU = 0;
    float maxV = 0;
    TextureFormat format = TextureFormat::None;
    uint32_t hints = 0;

    // Piece sizes for an image of width x height: regular pieces, a right column, a bottom
    // row and a corner, each as small as the limits allow.
    void BuildLayout(int32_t width, int32_t height, const TextureLimits& limits);
    // Uploads the image when it changed since the last upload; false without usable
    // textures.
    bool Ensure(MemoryImage& image, D3DInterface& d3d);
    // The piece holding image pixel (x, y): on entry w and h are the extent still wanted,
    // on return the part this piece covers, with its texture coordinates.
    Platform::Texture3D* GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h, float& uLeft,
                                  float& vTop, float& uRight, float& vBottom) const;
    // Reads the textures back into the image's ARGB pixels; false when they are stale.
    bool CopyToImage(MemoryImage& image, D3DInterface& d3d) const;
    // Destroys every texture.
    void Release(D3DInterface& d3d);

    // ARGB8888, RGB565 for an opaque image, ARGB4444 where the hints or the device ask.
    static TextureFormat ChooseFormat(const MemoryImage& image, uint32_t formats, uint32_t hints);

private:
    void Build(MemoryImage& image, D3DInterface& d3d);
    void Upload(const MemoryImage& image, const TexturePiece& piece, int32_t x, int32_t y,
                D3DInterface& d3d) const;
};

} // namespace Vorn
