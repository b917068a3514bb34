/*
 * Splits an image over a grid of device textures, keeps them up to date and can read them back.
 * Ensure compares the image with what was last built and calls Build when something differs. Build
 * makes new textures when the size, format or hints changed, and otherwise uploads again into the
 * ones it has. GetPiece then gives the texture and coordinates for a pixel position, one piece at
 * a time. The built size and change count tie the grid to one state of the image, and CopyToImage
 * relies on that count too.
 */
#include "framework/graphics/TextureGrid.h"

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/device3d/Device3D.h"

#include <algorithm>
#include <cstring>

namespace Vorn
{

namespace
{

int32_t BytesPerTexel(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::PAL8:
        return 1;
    case TextureFormat::RGB565:
    case TextureFormat::ARGB4444:
        return 2;
    default:
        return 4;
    }
}

Platform::TexelFormat DeviceFormat(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::ARGB4444:
        return Platform::TexelFormat::Argb4444;
    case TextureFormat::RGB565:
        return Platform::TexelFormat::Rgb565;
    default:
        return Platform::TexelFormat::Argb8888;
    }
}

// Keeps the top four bits of each channel: 0xFF804020 becomes 0xF842.
uint16_t ToArgb4444(uint32_t p)
{
    return uint16_t((((p >> 28) & 0xF) << 12) | (((p >> 20) & 0xF) << 8) |
                    (((p >> 12) & 0xF) << 4) | ((p >> 4) & 0xF));
}

// Drops the alpha and the low bits: 0xFF804020 becomes 0x8204.
uint16_t PixelToRgb565(uint32_t p)
{
    return uint16_t((((p >> 19) & 0x1F) << 11) | (((p >> 10) & 0x3F) << 5) | ((p >> 3) & 0x1F));
}

// A texel read back as ARGB words, turned into the image's pixel the way its format holds
// it: four-bit channels as n x 16 (alpha as n x 17, so that opaque stays opaque), five and
// six-bit ones as n x 8 and n x 4 with alpha 255.
uint32_t FromTexel(uint32_t texel, TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::ARGB4444:
        return (((texel >> 28) * 17) << 24) | (((texel >> 20) & 0xF) << 20) |
               (((texel >> 12) & 0xF) << 12) | (((texel >> 4) & 0xF) << 4);
    case TextureFormat::RGB565:
        return 0xFF000000u | (((texel >> 19) & 0x1F) << 19) | (((texel >> 10) & 0x3F) << 10) |
               (((texel >> 3) & 0x1F) << 3);
    default:
        return texel;
    }
}

// Here x counts texels, not bytes, since the row pointer is cast to the texel's type before
// indexing.
void StoreTexel(uint8_t* row, int32_t x, uint32_t pixel, TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::ARGB4444:
        reinterpret_cast<uint16_t*>(row)[x] = ToArgb4444(pixel);
        break;
    case TextureFormat::RGB565:
        reinterpret_cast<uint16_t*>(row)[x] = PixelToRgb565(pixel);
        break;
    default:
        reinterpret_cast<uint32_t*>(row)[x] = pixel;
        break;
    }
}

// Copies the texel on the left into column x, so x must be at least 1. It gives filtering at the
// image's edge the edge colour to blend with.
void RepeatTexel(uint8_t* row, int32_t x, int32_t bytes)
{
    std::memcpy(row + ptrdiff_t(x) * bytes, row + ptrdiff_t(x - 1) * bytes, size_t(bytes));
}

} // namespace

// An image without alpha or transparency gets RGB565 first if the device offers it and the hints
// allow it, so the 4444 hint counts only when that choice was not made. ARGB4444 is also the
// fallback when ARGB8888 is not offered.
TextureFormat TextureGrid::ChooseFormat(const MemoryImage& image, uint32_t formats, uint32_t hints)
{
    TextureFormat chosen = TextureFormat::ARGB8888;
    if (!image.hasAlpha && !image.hasTransparency && HasFormat(formats, TextureFormat::RGB565) &&
        !(hints & TextureSizes::kNever565))
        chosen = TextureFormat::RGB565;
    if (chosen == TextureFormat::ARGB8888)
    {
        if ((hints & TextureSizes::kPrefer4444) && HasFormat(formats, TextureFormat::ARGB4444))
            chosen = TextureFormat::ARGB4444;
        else if (!HasFormat(formats, TextureFormat::ARGB8888))
            chosen = TextureFormat::ARGB4444;
    }
    return chosen;
}

// Lays out a grid of equal pieces in which the last column, the last row and their corner may have
// sizes of their own. TextureSizes::Choose adjusts the sizes passed to it, and the piece sizes it
// leaves must not be zero, as they divide everything below.
void TextureGrid::BuildLayout(int32_t width, int32_t height, const TextureLimits& limits)
{
    pieceWidth = width;
    pieceHeight = height;
    TextureSizes::Choose(pieceWidth, pieceHeight, false, hints, limits);
    int32_t rightW = pieceWidth;
    int32_t rightH = pieceHeight;
    if (width % pieceWidth > 0)
    {
        // What is left over for the last column: an image 300 wide in pieces of 256 leaves 44 to
        // choose a size for.
        rightW = width % pieceWidth;
        TextureSizes::Choose(rightW, rightH, true, hints, limits);
    }
    int32_t bottomW = pieceWidth;
    int32_t bottomH = pieceHeight;
    if (height % pieceHeight > 0)
    {
        bottomH = height % pieceHeight;
        TextureSizes::Choose(bottomW, bottomH, true, hints, limits);
    }
    int32_t cornerW = rightW;
    int32_t cornerH = bottomH;
    TextureSizes::Choose(cornerW, cornerH, true, hints, limits);

    // Rounds up, so that a partly filled piece counts: (300 + 255) / 256 = 2.
    columns = (std::max(width, 0) + pieceWidth - 1) / pieceWidth;
    rows = (std::max(height, 0) + pieceHeight - 1) / pieceHeight;
    pieces.assign(size_t(columns) * size_t(rows), TexturePiece{nullptr, pieceWidth, pieceHeight});
    // The order matters: the bottom row overwrites the corner set here, and the corner's own size
    // goes in last.
    for (int32_t r = 0; r < rows; ++r)
        pieces[size_t(r * columns + columns - 1)] = TexturePiece{nullptr, rightW, rightH};
    for (int32_t c = 0; c < columns; ++c)
        pieces[size_t((rows - 1) * columns + c)] = TexturePiece{nullptr, bottomW, bottomH};
    if (!pieces.empty())
        pieces.back() = TexturePiece{nullptr, cornerW, cornerH};
    // The image's extent measured in whole pieces, so it passes 1 when there are several: 300 /
    // 256 is about 1.17.
    maxU = float(width) / float(pieceWidth);
    maxV = float(height) / float(pieceHeight);
}

// Returns whether the grid can be drawn with. A failed build leaves the format at None, so the
// next call tries again.
bool TextureGrid::Ensure(MemoryImage& image, D3DInterface& d3d)
{
    if (format != TextureFormat::None && image.width == builtWidth && image.height == builtHeight &&
        image.changeCount == builtChangeCount && image.textureHints == hints)
        return true;
    Build(image, d3d);
    return format != TextureFormat::None;
}

void TextureGrid::Build(MemoryImage& image, D3DInterface& d3d)
{
    // Upload needs either ARGB words or a palette, so an image with neither is asked for its
    // pixels first.
    if (!image.bits && !image.colorTable)
        image.ArgbPixels();
    image.FreeSoftwareCaches();
    // Must come before ChooseFormat, which decides by these flags.
    image.RecomputeAlphaFlags();
    const TextureFormat chosen =
        ChooseFormat(image, D3DInterface::limits.formats, image.textureHints);
    bool create = false;
    if (builtWidth != image.width || builtHeight != image.height || format != chosen ||
        hints != image.textureHints)
    {
        // The old textures have to go before BuildLayout, which overwrites the list holding their
        // pointers.
        Release(d3d);
        textureBytes = 0;
        format = chosen;
        hints = image.textureHints;
        BuildLayout(image.width, image.height, D3DInterface::limits);
        create = true;
    }
    const int32_t bytes = BytesPerTexel(chosen);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
        {
            TexturePiece& piece = pieces[size_t(r * columns + c)];
            if (create)
            {
                piece.texture = d3d.device ? d3d.device->CreateTexture(piece.width, piece.height,
                                                                       DeviceFormat(chosen))
                                           : nullptr;
                if (!piece.texture)
                {
                    // Textures made so far stay in the list. ChooseFormat never returns None, so
                    // the next Build sees a different format and releases them before starting
                    // over.
                    format = TextureFormat::None;
                    return;
                }
                textureBytes += int64_t(piece.width) * piece.height * bytes;
            }
            // Upload reads the format member, which equals chosen by now whether or not the
            // textures are new.
            Upload(image, piece, c * pieceWidth, r * pieceHeight, d3d);
        }
    builtWidth = image.width;
    builtHeight = image.height;
    // Recorded after the loop, so that a build abandoned halfway does not pass for this state of
    // the image.
    builtChangeCount = image.changeCount;
    format = chosen;
}

// Copies the part of the image that starts at (x, y) into one piece, converting each pixel to the
// grid's format. A failed lock leaves the texture as it was.
void TextureGrid::Upload(const MemoryImage& image, const TexturePiece& piece, int32_t x, int32_t y,
                         D3DInterface& d3d) const
{
    Platform::TexelLock lock;
    if (d3d.CheckResult("Lock Texture", d3d.device->LockTexture(piece.texture, lock)))
        return;
    // Never past the texture, whatever it was made as.
    const int32_t copyW = std::min({piece.width, image.width - x, lock.width});
    const int32_t copyH = std::min({piece.height, image.height - y, lock.height});
    const int32_t bytes = BytesPerTexel(format);
    const uint32_t* argb = image.bits.get();
    const uint32_t* table = image.colorTable.get();
    const uint8_t* indices = image.colorIndices.get();
    if (copyW > 0 && copyH > 0 && (argb || (table && indices)))
    {
        for (int32_t j = 0; j < copyH; ++j)
        {
            uint8_t* row = lock.bits + ptrdiff_t(j) * lock.pitch;
            const size_t from = size_t(y + j) * size_t(image.width) + size_t(x);
            for (int32_t i = 0; i < copyW; ++i)
            {
                // ARGB words win if the image has them; otherwise the index is looked up in the
                // colour table.
                const uint32_t pixel =
                    argb ? argb[from + size_t(i)] : table[indices[from + size_t(i)]];
                StoreTexel(row, i, pixel, format);
            }
            // One column past the image is enough for filtering at its right edge; the texels
            // beyond it are not written.
            if (copyW < lock.width)
                RepeatTexel(row, copyW, bytes);
        }
        // Runs after the columns were extended, so the copied row brings the repeated corner texel
        // along.
        if (copyH < lock.height)
            std::memcpy(lock.bits + ptrdiff_t(copyH) * lock.pitch,
                        lock.bits + ptrdiff_t(copyH - 1) * lock.pitch, size_t(lock.pitch));
    }
    d3d.CheckResult("Texture Unlock", d3d.device->UnlockTexture(piece.texture));
    d3d.frameCalls.TextureChanged();
}

// On entry w and h are the size wanted from (x, y); on return they are what this piece can supply,
// and the caller goes on from there. With pieces of 256, x = 200 and w = 100 give w = 56 and u
// from 0.78125 to 1, and the remaining 44 start at x = 256.
Platform::Texture3D* TextureGrid::GetPiece(int32_t x, int32_t y, int32_t& w, int32_t& h,
                                           float& uLeft, float& vTop, float& uRight,
                                           float& vBottom) const
{
    const int32_t column = x / pieceWidth;
    const int32_t row = y / pieceHeight;
    // Division truncates towards zero, so x = -1 would land in column 0 without the sign tests.
    // This return leaves the texture coordinates unset, and the zero size cannot move a caller's
    // loop forward.
    if (x < 0 || y < 0 || column >= columns || row >= rows)
    {
        w = h = 0;
        return nullptr;
    }
    const TexturePiece& piece = pieces[size_t(row * columns + column)];
    const int32_t ox = x % pieceWidth;
    const int32_t oy = y % pieceHeight;
    const int32_t x1 = std::min(piece.width, ox + w);
    const int32_t y1 = std::min(piece.height, oy + h);
    w = x1 - ox;
    h = y1 - oy;
    uLeft = float(ox) / float(piece.width);
    vTop = float(oy) / float(piece.height);
    uRight = float(x1) / float(piece.width);
    vBottom = float(y1) / float(piece.height);
    return piece.texture;
}

// Writes the textures back into the image's ARGB words. It refuses when the image has changed
// since the build, because newer pixels would be overwritten. If a read fails partway, the pieces
// before it have already been copied.
bool TextureGrid::CopyToImage(MemoryImage& image, D3DInterface& d3d) const
{
    if (builtChangeCount != image.changeCount || !image.bits || !d3d.device ||
        format == TextureFormat::None)
        return false;
    std::vector<uint32_t> texels;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
        {
            const TexturePiece& piece = pieces[size_t(r * columns + c)];
            // ReadTexture fills tightly packed 32-bit words, hence a row length of width x 4
            // whatever the texture's own format.
            texels.assign(size_t(piece.width) * size_t(piece.height), 0);
            if (d3d.CheckResult("Lock Texture", d3d.device->ReadTexture(
                                                    piece.texture, texels.data(), piece.width * 4)))
                return false;
            const int32_t x0 = c * pieceWidth;
            const int32_t y0 = r * pieceHeight;
            // A piece can be larger than the part of the image it holds, so the extra texels are
            // left out.
            const int32_t w = std::min(piece.width, image.width - x0);
            const int32_t h = std::min(piece.height, image.height - y0);
            for (int32_t j = 0; j < h; ++j)
                for (int32_t i = 0; i < w; ++i)
                    image.bits[size_t(y0 + j) * size_t(image.width) + size_t(x0 + i)] =
                        FromTexel(texels[size_t(j) * size_t(piece.width) + size_t(i)], format);
        }
    return true;
}

void TextureGrid::Release(D3DInterface& d3d)
{
    for (TexturePiece& piece : pieces)
    {
        if (piece.texture)
            d3d.DestroyTexture(piece.texture);
        // Cleared so that a second Release does not destroy the texture again. The layout itself
        // stays.
        piece.texture = nullptr;
    }
}

} // namespace Vorn
