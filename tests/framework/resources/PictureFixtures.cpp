/*
 * Builds TGA, PNG, JPEG and JPEG 2000 pictures for tests. Tga assembles its bytes in memory, while
 * the Write functions drive the codec libraries straight into a file and report success as a bool.
 * The Claiming functions work on the bytes of a finished file: they copy them, overwrite the size
 * fields in the header through PutBigEndian and leave the compressed data alone. A test can so
 * have a header and a body that disagree about the picture's size.
 */
#include "tests/framework/resources/PictureFixtures.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <zlib.h>

namespace PictureFixtures
{

// The pixels are appended unchecked, so the caller must pass them in the layout that bitsPerPixel
// and descriptor announce.
std::string Tga(int width, int height, int bitsPerPixel, int descriptor, const std::string& pixels)
{
    // The bytes left at zero mean no identification text, no colour map and an origin of 0,0, so
    // the pixels follow directly after byte 17.
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    // TGA stores sizes low byte first: a width of 300 (0x012C) becomes 2C 01.
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = static_cast<char>(bitsPerPixel);
    out[17] = static_cast<char>(descriptor);
    return out + pixels;
}

namespace
{

// Kept apart from WritePng so that a libpng error, which jumps back into this function, still
// returns normally to the caller that owns the file and the two structs.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, int width, int height,
                  int colourType, int bitDepth, bool interlaced,
                  const std::vector<std::uint8_t>& samples,
                  const std::vector<std::uint8_t>& palette)
{
    // libpng reports a fatal error by longjmp to this point, where setjmp then yields nonzero. It
    // has to be set before the first call that can fail.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, bitDepth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A palette entry is three bytes, red, green and blue, so 12 bytes make 4 entries. An empty
    // palette writes no PLTE chunk.
    if (!palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                     static_cast<int>(palette.size() / 3));
    png_write_info(png, info);
    // libpng works out the row length from the header set above, rounded up to whole bytes: 5
    // pixels of 1 bit take 1 byte, 3 RGB pixels of 8 bits take 9. The samples must be packed the
    // same way and hold height such rows.
    std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(samples.data() + y * rowBytes);
    // Takes all the rows at once because Adam7 passes over the picture several times; libpng runs
    // those passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

// Returns false if the file cannot be opened or libpng fails while writing; in the second case a
// partial file may remain on disk.
bool WritePng(const std::string& path, int width, int height, int colourType, int bitDepth,
              bool interlaced, const std::vector<std::uint8_t>& samples,
              const std::vector<std::uint8_t>& palette)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = WritePngRows(png, info, file, width, height, colourType, bitDepth, interlaced,
                           samples, palette);
    // Reached after success and after a libpng error alike, since WritePngRows turns the jump into
    // a return value.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

// False means only that the file could not be opened: libjpeg's standard error handler ends the
// process on a fatal error. JPEG is lossy even at quality 95, so decoded pixels can differ
// slightly from the samples.
bool WriteJpeg(const std::string& path, int width, int height, int components, int colourSpace,
               const std::vector<std::uint8_t>& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = static_cast<J_COLOR_SPACE>(colourSpace);
    // Derives its settings from in_color_space, so the colour space has to be set before it, and
    // the quality after it or it would be reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // next_scanline is advanced by jpeg_write_scanlines, which ends the loop. Row 2 of a
        // 4-pixel RGB picture starts at 2 * 4 * 3 = 24; widening to size_t first keeps the product
        // from being computed in a narrower type.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() +
                                            std::size_t{info.next_scanline} * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
}

bool WriteJ2k(const std::string& path, int width, int height, bool jp2,
              const std::vector<std::uint8_t>& rgb)
{
    opj_image_cmptparm_t parameters[3] = {};
    for (auto& p : parameters)
    {
        p.dx = p.dy = 1;
        p.w = width;
        p.h = height;
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(3, parameters, OPJ_CLRSPC_SRGB);
    if (image == nullptr)
        return false;
    // The encoder takes the picture's extent from these corners on the reference grid, not from
    // the component sizes alone; x0 and y0 stay at 0.
    image->x1 = width;
    image->y1 = height;
    // OpenJPEG keeps one plane per component, so the interleaved input is split: green (c = 1) of
    // pixel 2 comes from rgb[7].
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < width * height; ++i)
            image->comps[c].data[i] = rgb[3 * i + c];

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    settings.tcp_rates[0] = 0; // lossless
    settings.cp_disto_alloc = 1;
    // Two resolutions mean a single halving of the picture. The library's default of six needs
    // larger pictures than tests tend to use.
    settings.numresolution = 2;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
    // Each step needs the one before it, and the short circuit stops at the first failure, so a
    // null codec or stream is never passed on.
    bool ok = codec != nullptr && stream != nullptr && opj_setup_encoder(codec, &settings, image) &&
              opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
              opj_end_compress(codec, stream);
    if (stream != nullptr)
        opj_stream_destroy(stream);
    if (codec != nullptr)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

namespace
{

// Writes the lowest size bytes of value, highest first: 0x0102 with size 2 shifts by 8, then by 0,
// giving 01 02. It overwrites in place, and at() throws if the bytes are too short.
void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * (size - 1 - i)));
}

} // namespace

std::string PngClaiming(const std::string& png, std::uint32_t width, std::uint32_t height)
{
    // Signature (8), then the header chunk: length (4), "IHDR", width, height, ..., CRC.
    std::string bytes = png;
    PutBigEndian(bytes, 16, width, 4);
    PutBigEndian(bytes, 20, height, 4);
    // The CRC covers the chunk type and its 13 data bytes but not the length: 4 + 13 = 17 bytes
    // from offset 12, so it ends up at 12 + 17 = 29. It must be computed after the new sizes are
    // in place, or a decoder would reject the header as damaged.
    const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
    PutBigEndian(bytes, 29, static_cast<std::uint32_t>(crc32(0, chunk, 17)), 4);
    return bytes;
}

std::string JpegClaiming(const std::string& jpeg, std::uint16_t width, std::uint16_t height)
{
    // Start of frame: marker, length (2), precision (1), height (2), width (2).
    std::string bytes = jpeg;
    // FF C0 marks a baseline frame, which the input must contain. JPEG headers have no checksum,
    // so the two sizes are all there is to change.
    const std::size_t frame = bytes.find("\xFF\xC0");
    PutBigEndian(bytes, frame + 5, height, 2);
    PutBigEndian(bytes, frame + 7, width, 2);
    return bytes;
}

std::string J2kClaiming(const std::string& j2k, std::uint32_t width, std::uint32_t height)
{
    // Image and tile size marker: marker, length (2), capabilities (2), Xsiz, Ysiz, XOsiz,
    // YOsiz, XTsiz, YTsiz (4 each).
    std::string bytes = j2k;
    const std::size_t size = bytes.find("\xFF\x51");
    PutBigEndian(bytes, size + 6, width, 4);
    PutBigEndian(bytes, size + 10, height, 4);
    // The tile size follows the picture size so that exactly one tile covers it. With the old tile
    // size a large claim would imply many tiles for which there is no data.
    PutBigEndian(bytes, size + 22, width, 4);
    PutBigEndian(bytes, size + 26, height, 4);
    return bytes;
}

} // namespace PictureFixtures
