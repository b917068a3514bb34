/*
 * Reads PNG files into 32-bit images and writes them back through libpng. ReadPng and WritePng own
 * the libpng structures and the file, while DecodePng and EncodePng hold the jump target for
 * errors. A libpng error jumps back there, the helper returns false, and the caller cleans up on
 * the same path as after success.
 */
#include "framework/resources/ImageFile.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/LooseFile.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "PNG rows are read and written straight as 0xAARRGGBB words");

namespace ImageLib
{

namespace
{

// A short read becomes a libpng error, which does not return here but jumps back into DecodePng.
void ReadFromFile(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<ImageFile*>(png_get_io_ptr(png));
    if (file->Read(data, length) != length)
        png_error(png, "Read Error");
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng requires that its error handler not return, hence the jump.
void RaiseError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Everything the decoder changes lives here, not in locals of the function that set the jump.
struct PngRead
{
    const std::string* name = nullptr;
    ImageFile* file = nullptr;
    std::unique_ptr<Image> image;
    std::vector<png_bytep> rows;
};

bool DecodePng(png_structp png, png_infop info, PngRead& read)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, read.file, ReadFromFile);
    // Any size the format allows reaches the size check below, which says why it refuses.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    // Checked from the header alone, before any pixel memory is allocated.
    if (!Image::CheckSize(*read.name, png_get_image_width(png, info),
                          png_get_image_height(png, info)))
        return false;

    // These turn palette, grey and 16-bit pictures into four 8-bit channels, with alpha 255 where
    // the file has none. In B, G, R, A order, opaque red is stored as 00 00 FF FF and reads as the
    // word 0xFFFF0000.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // The row pointers below are spaced four bytes per pixel, so any other row size would make
    // libpng write outside its row.
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
        return false;
    read.image = Image::Create(static_cast<int>(width), static_cast<int>(height));
    if (!read.image)
        return false;
    read.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        read.rows[y] = reinterpret_cast<png_bytep>(read.image->GetBits() + std::size_t{y} * width);
    png_read_image(png, read.rows.data());
    // An error after the last row still fails the whole decode.
    png_read_end(png, nullptr);
    return true;
}

struct PngWrite
{
    std::FILE* stream = nullptr;
    const Image* image = nullptr;
};

bool EncodePng(png_structp png, png_infop info, const PngWrite& write)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const Image& image = *write.image;
    png_init_io(png, write.stream);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.mWidth),
                 static_cast<png_uint_32>(image.mHeight), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant{8, 8, 8, 8, 8};
    png_set_sBIT(png, info, &significant);
    png_write_info(png, info);
    // Swaps the channels of the rows that follow, so the image's words can be passed without a
    // copy.
    png_set_bgr(png);
    for (int y = 0; y < image.mHeight; ++y)
    {
        const std::uint32_t* row = image.GetBits() + static_cast<std::size_t>(y) * image.mWidth;
        png_write_row(png, reinterpret_cast<png_const_bytep>(row));
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::unique_ptr<Image> ReadPng(const std::string& name)
{
    ImageFile file(name);
    if (!file.IsOpen())
        return nullptr;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    PngRead read;
    read.name = &name;
    read.file = &file;
    bool decoded = info != nullptr && DecodePng(png, info, read);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded ? std::move(read.image) : nullptr;
}

bool WritePng(const std::string& path, const Image& picture)
{
    // Tested before the file is opened, since "wb" would empty an existing one.
    if (picture.GetBits() == nullptr || picture.mWidth <= 0 || picture.mHeight <= 0)
        return false;
    PngWrite write{Vorn::LooseFile::Open(path, "wb"), &picture};
    if (write.stream == nullptr)
        return false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && EncodePng(png, info, write);
    png_destroy_write_struct(&png, &info);
    // The close comes first so that it happens even after a failed encode; a failure to flush the
    // last bytes also counts as not written.
    return std::fclose(write.stream) == 0 && written;
}

} // namespace ImageLib
