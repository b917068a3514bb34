/*
 * Reads and writes JPEG pictures with libjpeg, whose errors are turned into jumps back to
 * DecodeJpeg or EncodeJpeg. ReadJpeg and WriteJpeg set up the library object, run one of these two
 * and destroy the object whether it succeeded or not. State that must survive a jump is kept in a
 * heap record, JpegRead or JpegWrite, owned by the outer function. Input comes through callbacks
 * that refill a buffer from the picture file.
 */
#include "framework/resources/ImageFile.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/LooseFile.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace ImageLib
{

namespace
{

// The file is read in large blocks: most pictures in one or two reads.
constexpr std::size_t kSourceBufferSize = 256 * 1024;
constexpr int kWriteQuality = 80;

struct JpegError
{
    // Must stay the first member: the library hands the callbacks a pointer to the manager, and
    // they cast it back to JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    const std::string* name; // of the file read or written
};

// The library's messages become one-line warnings about the file.
void OutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    Image::ReportProblem(*reinterpret_cast<JpegError*>(info->err)->name, text);
}

void ErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // The library expects error_exit not to return. The jump skips destructors in the frames it
    // leaves, so nothing between here and the setjmp may own resources in a local.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Sets up the error manager: messages reported, errors jump back.
jpeg_error_mgr* InstallErrors(JpegError& error, const std::string* name)
{
    // jpeg_std_error fills in the whole manager, so the two replacements must come after it. Only
    // a pointer to the name is kept; the string must outlive the library object.
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    manager->error_exit = ErrorExit;
    manager->output_message = OutputMessage;
    error.name = name;
    return manager;
}

// Feeds the decompressor from a picture file.
struct JpegSource
{
    // First member for the same reason as in JpegError: info->src is cast back to JpegSource.
    jpeg_source_mgr manager;
    ImageFile* file;
    bool started;
    JOCTET buffer[kSourceBufferSize];
};

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegSource*>(info->src)->started = false;
}

boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    std::size_t got = source->file->Read(source->buffer, kSourceBufferSize);
    if (got == 0)
    {
        // Nothing read at all is an error and jumps out. A file that ends early only warns and
        // gets an end marker, so the decoder can finish with the data it has.
        if (!source->started)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF; // a fake end of image
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    source->started = true;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    if (count <= 0)
        return;
    // A skip may reach past the buffer. With 100000 bytes buffered and 300000 to skip, 200000
    // remain after the first pass; a full refill of 262144 covers them and the pointer moves on by
    // 200000.
    while (count > static_cast<long>(source->manager.bytes_in_buffer))
    {
        count -= static_cast<long>(source->manager.bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Nothing to release: the ImageFile in ReadJpeg closes the file.
void TermSource(j_decompress_ptr) {}

// Everything the decoder changes lives here, not in locals of the function that set the jump.
struct JpegRead
{
    jpeg_decompress_struct info;
    JpegError error;
    JpegSource source;
    std::unique_ptr<Image> image;
};

bool DecodeJpeg(JpegRead& read)
{
    // An error in any library call below lands here a second time with a nonzero value. The jump
    // is valid only while this function is running.
    if (setjmp(read.error.jump))
        return false;
    j_decompress_ptr info = &read.info;
    jpeg_read_header(info, TRUE);
    // Four-component pictures are turned away before any pixels are allocated.
    if (info->num_components == 4 || info->jpeg_color_space == JCS_CMYK ||
        info->jpeg_color_space == JCS_YCCK)
        return false;
    // The header's size is checked before the decompressor starts and the picture is allocated.
    if (!Image::CheckSize(*read.error.name, info->image_width, info->image_height))
        return false;
    // Decoded straight into the picture's words: 0xAARRGGBB, alpha 255, from grey too.
    info->out_color_space =
        std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(info);
    read.image = Image::CreateUnset(static_cast<int>(info->output_width),
                                    static_cast<int>(info->output_height));
    // The rows are written straight into 32-bit words, so any other number of bytes per pixel
    // would not fit the layout.
    if (!read.image || info->output_components != 4)
        return false;
    // The library advances output_scanline itself. The loop covers every row, which is why the
    // picture could be created unset.
    while (info->output_scanline < info->output_height)
    {
        JSAMPROW rows[] = {reinterpret_cast<JSAMPROW>(
            read.image->GetBits() + std::size_t{info->output_scanline} * info->output_width)};
        if (jpeg_read_scanlines(info, rows, 1) != 1)
            return false;
    }
    // An error here still jumps back, and the picture is then dropped although its rows are
    // complete.
    jpeg_finish_decompress(info);
    return true;
}

struct JpegWrite
{
    jpeg_compress_struct info;
    JpegError error;
    std::FILE* stream = nullptr;
    const Image* image = nullptr;
    // Kept here rather than in EncodeJpeg, so that a jump does not skip its destructor.
    std::vector<JSAMPLE> row;
};

bool EncodeJpeg(JpegWrite& write)
{
    if (setjmp(write.error.jump))
        return false;
    j_compress_ptr info = &write.info;
    const Image& image = *write.image;
    jpeg_stdio_dest(info, write.stream);
    info->image_width = static_cast<JDIMENSION>(image.mWidth);
    info->image_height = static_cast<JDIMENSION>(image.mHeight);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after because
    // the defaults would overwrite it.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, kWriteQuality, TRUE);
    jpeg_start_compress(info, TRUE);
    write.row.resize(static_cast<std::size_t>(image.mWidth) * 3);
    while (info->next_scanline < info->image_height)
    {
        const std::uint32_t* in = image.GetBits() + std::size_t{info->next_scanline} * image.mWidth;
        for (int x = 0; x < image.mWidth; ++x)
        {
            // Each cast keeps the low 8 bits, and alpha is dropped: 0x80FF8040 is written as FF 80
            // 40.
            write.row[3 * x] = static_cast<JSAMPLE>(in[x] >> 16);
            write.row[3 * x + 1] = static_cast<JSAMPLE>(in[x] >> 8);
            write.row[3 * x + 2] = static_cast<JSAMPLE>(in[x]);
        }
        JSAMPROW rows[] = {write.row.data()};
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

std::unique_ptr<Image> ReadJpeg(const std::string& name)
{
    ImageFile file(name);
    if (!file.IsOpen())
        return nullptr;
    auto read = std::make_unique<JpegRead>();
    read->info.err = InstallErrors(read->error, &name);
    // Creating clears the structure except for err, so the error manager goes in before and the
    // source after.
    jpeg_create_decompress(&read->info);
    read->source.manager.init_source = InitSource;
    read->source.manager.fill_input_buffer = FillInputBuffer;
    read->source.manager.skip_input_data = SkipInputData;
    read->source.manager.resync_to_restart = jpeg_resync_to_restart;
    read->source.manager.term_source = TermSource;
    // An empty buffer makes the decoder's first request for data call FillInputBuffer.
    read->source.manager.bytes_in_buffer = 0;
    read->source.manager.next_input_byte = nullptr;
    read->source.file = &file;
    read->info.src = &read->source.manager;
    bool decoded = DecodeJpeg(*read);
    jpeg_destroy_decompress(&read->info);
    return decoded ? std::move(read->image) : nullptr;
}

bool WriteJpeg(const std::string& path, const Image& picture)
{
    // Tested before opening, so that a picture without pixels does not create or empty a file.
    if (picture.GetBits() == nullptr || picture.mWidth <= 0 || picture.mHeight <= 0)
        return false;
    auto write = std::make_unique<JpegWrite>();
    write->stream = Vorn::LooseFile::Open(path, "wb");
    if (write->stream == nullptr)
        return false;
    write->image = &picture;
    write->info.err = InstallErrors(write->error, &path);
    jpeg_create_compress(&write->info);
    bool written = EncodeJpeg(*write);
    jpeg_destroy_compress(&write->info);
    // fclose stands first so that the stream is closed even when encoding failed. Its result
    // counts because buffered data may fail to reach the disk only now.
    return std::fclose(write->stream) == 0 && written;
}

} // namespace ImageLib
