#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Picture files made by the tests with the codec libraries themselves.
namespace PictureFixtures
{

// A TGA file: 18-byte header, then the pixel bytes as given.
std::string Tga(int width, int height, int bitsPerPixel, int descriptor, const std::string& pixels);

// A PNG file of raw sample bytes (rows top-down, as libpng takes them).
bool WritePng(const std::string& path, int width, int height, int colourType, int bitDepth,
              bool interlaced, const std::vector<std::uint8_t>& samples,
              const std::vector<std::uint8_t>& palette = {});

// A JPEG file of raw sample bytes; colourSpace is a libjpeg J_COLOR_SPACE value.
bool WriteJpeg(const std::string& path, int width, int height, int components, int colourSpace,
               const std::vector<std::uint8_t>& samples);

// A JPEG 2000 file (codestream when jp2 is false) of 8-bit RGB samples, lossless.
bool WriteJ2k(const std::string& path, int width, int height, bool jp2,
              const std::vector<std::uint8_t>& rgb);

// The same file claiming another size: the header fields changed, the data kept.
std::string PngClaiming(const std::string& png, std::uint32_t width, std::uint32_t height);
std::string JpegClaiming(const std::string& jpeg, std::uint16_t width, std::uint16_t height);
// A codestream (not JP2) with one tile of the claimed size.
std::string J2kClaiming(const std::string& j2k, std::uint32_t width, std::uint32_t height);

} // namespace PictureFixtures
