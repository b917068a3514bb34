/*
 * Loads a picture from a TGA file into a new Image. ReadTga opens the file, lets ReadHeader
 * consume the header, and accepts one layout only: 32 bits a pixel with alpha, rows from the top.
 * The file is read strictly forward, so the header has to come first and the pixels follow into
 * the image's own memory. Each failure gives a null pointer.
 */
#include "framework/resources/ImageFile.h"
#include "framework/resources/ImageLib.h"

#include <bit>
#include <cstdint>

namespace ImageLib
{

namespace
{

constexpr std::uint8_t kTgaBitsPerPixel = 32;
constexpr std::uint8_t kTgaTopDownWithAlpha = 0x28; // 8 alpha bits, rows from the top

struct TgaHeader
{
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t descriptor = 0;
};

bool ReadHeader(ImageFile& file, TgaHeader& header)
{
    std::uint8_t bytes[18];
    if (!file.ReadExactly(bytes, sizeof bytes))
        return false;
    // id length, colour-map type, image type, colour-map first entry, length and entry size,
    // x and y origin are not used.
    header.width = static_cast<std::uint16_t>(bytes[12] | (bytes[13] << 8));
    header.height = static_cast<std::uint16_t>(bytes[14] | (bytes[15] << 8));
    header.bitsPerPixel = bytes[16];
    header.descriptor = bytes[17];
    return true;
}

} // namespace

std::unique_ptr<Image> ReadTga(const std::string& name)
{
    ImageFile file(name);
    TgaHeader header;
    if (!file.IsOpen() || !ReadHeader(file, header) || header.bitsPerPixel != kTgaBitsPerPixel ||
        header.descriptor != kTgaTopDownWithAlpha)
        return nullptr;
    if (!Image::CheckSize(name, header.width, header.height))
        return nullptr;
    // Widening the first factor keeps the product out of int, which 40000 x 40000 x 4 would
    // overflow.
    const std::size_t bytes = std::size_t{header.width} * header.height * 4;
    // Checked before Image::Create, so a short file with a large claimed size costs no allocation.
    // A 100 x 50 picture needs 20000 bytes.
    if (const std::size_t present = file.Remaining(); bytes > present)
    {
        Image::ReportProblem(name, "the picture claims " + std::to_string(header.width) + " x " +
                                       std::to_string(header.height) + " pixels, which need " +
                                       std::to_string(bytes) + " bytes, but the file holds " +
                                       std::to_string(present));
        return nullptr;
    }
    auto image = Image::Create(header.width, header.height);
    if (!image || !file.ReadExactly(image->GetBits(), bytes))
        return nullptr;
    // The bytes were copied unchanged as little-endian 32-bit pixels, so a big-endian machine must
    // reverse each: 0x11223344 becomes 0x44332211.
    if constexpr (std::endian::native == std::endian::big)
    {
        for (std::size_t i = 0, n = image->PixelCount(); i < n; ++i)
        {
            std::uint32_t v = image->GetBits()[i];
            image->GetBits()[i] =
                (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
        }
    }
    return image;
}

} // namespace ImageLib
