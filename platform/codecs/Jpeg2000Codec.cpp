/*
 * Turns a JPEG 2000 picture into 32-bit pixels through OpenJPEG, opened at run time so that the
 * program can run without it. Load opens the library, and the first Decode afterwards looks up the
 * entry points and checks the version. Decode then detects the format, gives OpenJPEG callbacks
 * over the caller's source, asks the size check once the header is known, and converts the decoded
 * components. The handle, lookup flag and entry points live in one static object behind a mutex,
 * and Decode fails until Load has succeeded.
 */
#include "platform/codecs/Jpeg2000Codec.h"

#include <openjpeg.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Vorn::Platform
{

namespace
{

const char* const kLibraryNames[] = {"libopenjp2.so.7", "libopenjp2.so"};
constexpr int kMinMajorVersion = 2;

// The entry points the decoder uses, looked up by name on the first picture.
struct Entries
{
    decltype(&opj_version) version;
    decltype(&opj_create_decompress) createDecompress;
    decltype(&opj_set_default_decoder_parameters) setDefaultParameters;
    decltype(&opj_setup_decoder) setupDecoder;
    decltype(&opj_set_error_handler) setErrorHandler;
    decltype(&opj_set_warning_handler) setWarningHandler;
    decltype(&opj_set_info_handler) setInfoHandler;
    decltype(&opj_stream_create) streamCreate;
    decltype(&opj_stream_set_read_function) streamSetRead;
    decltype(&opj_stream_set_skip_function) streamSetSkip;
    decltype(&opj_stream_set_seek_function) streamSetSeek;
    decltype(&opj_stream_set_user_data) streamSetUserData;
    decltype(&opj_stream_set_user_data_length) streamSetLength;
    decltype(&opj_stream_destroy) streamDestroy;
    decltype(&opj_read_header) readHeader;
    decltype(&opj_decode) decode;
    decltype(&opj_end_decompress) endDecompress;
    decltype(&opj_image_destroy) imageDestroy;
    decltype(&opj_destroy_codec) destroyCodec;
};

// The process-wide state. A null handle means not loaded or found unusable; looked tells whether
// entries has been tried for the current handle. Handle and flag are changed under the lock.
struct Library
{
    std::mutex lock;
    void* handle = nullptr;
    bool looked = false;
    Entries entries{};
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

// T is deduced from the field, so each address gets the type that the OpenJPEG header declares for
// that function.
template <typename T> bool Find(void* handle, const char* name, T& entry)
{
    entry = reinterpret_cast<T>(::dlsym(handle, name));
    return entry != nullptr;
}

// Stops at the first name that is missing, so entries may be partly filled on failure and must not
// be used then.
bool LookUp(void* handle, Entries& e)
{
    return Find(handle, "opj_version", e.version) &&
           Find(handle, "opj_create_decompress", e.createDecompress) &&
           Find(handle, "opj_set_default_decoder_parameters", e.setDefaultParameters) &&
           Find(handle, "opj_setup_decoder", e.setupDecoder) &&
           Find(handle, "opj_set_error_handler", e.setErrorHandler) &&
           Find(handle, "opj_set_warning_handler", e.setWarningHandler) &&
           Find(handle, "opj_set_info_handler", e.setInfoHandler) &&
           Find(handle, "opj_stream_create", e.streamCreate) &&
           Find(handle, "opj_stream_set_read_function", e.streamSetRead) &&
           Find(handle, "opj_stream_set_skip_function", e.streamSetSkip) &&
           Find(handle, "opj_stream_set_seek_function", e.streamSetSeek) &&
           Find(handle, "opj_stream_set_user_data", e.streamSetUserData) &&
           Find(handle, "opj_stream_set_user_data_length", e.streamSetLength) &&
           Find(handle, "opj_stream_destroy", e.streamDestroy) &&
           Find(handle, "opj_read_header", e.readHeader) && Find(handle, "opj_decode", e.decode) &&
           Find(handle, "opj_end_decompress", e.endDecompress) &&
           Find(handle, "opj_image_destroy", e.imageDestroy) &&
           Find(handle, "opj_destroy_codec", e.destroyCodec);
}

// The entry points, or null when the library is missing or unusable (it is then closed).
const Entries* UsableEntries()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.handle == nullptr)
        return nullptr;
    if (!library.looked)
    {
        // Set before the attempt, so later pictures skip the lookup. A failure also clears the
        // handle, which makes later calls return null until Load opens the library again.
        library.looked = true;
        if (!LookUp(library.handle, library.entries) ||
            std::atoi(library.entries.version()) < kMinMajorVersion)
        {
            ::dlclose(library.handle);
            library.handle = nullptr;
            return nullptr;
        }
    }
    return &library.entries;
}

// Stream callbacks over a source, keeping the position for skips.
struct StreamState
{
    Jpeg2000Source* source;
    // Tracked here because Jpeg2000Source has no call that reports its position; reads and seeks
    // must both update it.
    std::uint64_t position;
    std::uint64_t length;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T bytes, void* user)
{
    auto* state = static_cast<StreamState*>(user);
    std::size_t got = state->source->Read(buffer, bytes);
    state->position += got;
    // OpenJPEG takes a size of -1, not 0, as the end of the stream.
    return got == 0 ? static_cast<OPJ_SIZE_T>(-1) : got;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user)
{
    auto* state = static_cast<StreamState*>(user);
    // An offset equal to the length is accepted, which lets a skip stop exactly at the end.
    if (offset < 0 || static_cast<std::uint64_t>(offset) > state->length ||
        !state->source->Seek(static_cast<std::uint64_t>(offset)))
        return OPJ_FALSE;
    state->position = static_cast<std::uint64_t>(offset);
    return OPJ_TRUE;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T bytes, void* user)
{
    auto* state = static_cast<StreamState*>(user);
    auto target = static_cast<OPJ_OFF_T>(state->position) + bytes;
    // A skip is held within the file and the distance really moved is returned: from 100 by 50 in
    // a file of 120 bytes, the target is 120 and the result 20.
    target = std::clamp<OPJ_OFF_T>(target, 0, static_cast<OPJ_OFF_T>(state->length));
    OPJ_OFF_T from = static_cast<OPJ_OFF_T>(state->position);
    return StreamSeek(target, user) ? target - from : -1;
}

void IgnoreMessage(const char*, void*) {}

// Which decoder reads the file: a JP2 file starts with its signature box, a codestream with
// the start-of-codestream and size markers.
bool DetectFormat(Jpeg2000Source& source, OPJ_CODEC_FORMAT& format)
{
    static const std::uint8_t kJp2Signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                                 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
    static const std::uint8_t kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};
    std::uint8_t start[sizeof kJp2Signature] = {};
    std::size_t got = source.Read(start, sizeof start);
    // Rewinds before judging the bytes, since the decoder must read from the first one and Decode
    // starts its StreamState at position 0.
    if (!source.Seek(0))
        return false;
    if (got == sizeof start && std::memcmp(start, kJp2Signature, sizeof start) == 0)
        format = OPJ_CODEC_JP2;
    else if (got >= sizeof kCodestream && std::memcmp(start, kCodestream, sizeof kCodestream) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;
    return true;
}

// Brings a sample of any accepted precision to 8 bits. Signed samples are first shifted up by half
// their range, so -128 at 8 bits becomes 0. Then 4095 at 12 bits is shifted down by 4 to 255, and
// 15 at 4 bits is shifted up by 4 to 240.
std::uint8_t ToByte(const opj_image_comp_t& component, std::size_t index)
{
    std::int64_t value = component.data[index];
    if (component.sgnd)
        value += std::int64_t{1} << (component.prec - 1);
    if (component.prec > 8)
        value >>= component.prec - 8;
    else if (component.prec < 8)
        value <<= 8 - component.prec;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 255));
}

// Converts the decoded components; only pictures whose colour components all have full size.
bool ToPixels(const opj_image_t& image, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    if (image.numcomps == 0 || image.comps == nullptr)
        return false;
    const opj_image_comp_t* comps = image.comps;
    // With one or two components the first is used as grey; with more than three, those after the
    // third are ignored.
    const int colourCount = image.numcomps >= 3 ? 3 : 1;
    for (int c = 0; c < colourCount; ++c)
    {
        // Equal sizes let one index address all the colour components, and the precision limits
        // keep the shifts in ToByte valid.
        if (comps[c].data == nullptr || comps[c].w != comps[0].w || comps[c].h != comps[0].h ||
            comps[c].prec < 1 || comps[c].prec > 31)
            return false;
    }
    width = static_cast<int>(comps[0].w);
    height = static_cast<int>(comps[0].h);
    // A component size too large for int turns negative in the casts above and is refused here as
    // well.
    if (width <= 0 || height <= 0)
        return false;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        std::uint8_t r = ToByte(comps[0], i);
        std::uint8_t g = colourCount == 3 ? ToByte(comps[1], i) : r;
        std::uint8_t b = colourCount == 3 ? ToByte(comps[2], i) : r;
        // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
        pixels[i] = 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
    return true;
}

} // namespace

// Tries the names in order and keeps the first that opens; a library already open is kept.
// RTLD_NOW makes unresolved symbols fail here instead of in the middle of a picture.
bool Jpeg2000Codec::Load()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    for (const char* name : kLibraryNames)
    {
        if (library.handle != nullptr)
            break;
        library.handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    }
    // Makes the next Decode look up the entry points and check the version again, so true from
    // Load does not yet promise a usable library.
    library.looked = false;
    return library.handle != nullptr;
}

void Jpeg2000Codec::Unload()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    if (library.handle != nullptr)
        ::dlclose(library.handle);
    library.handle = nullptr;
    library.looked = false;
}

bool Jpeg2000Codec::Decode(Jpeg2000Source& source, const SizeCheck& sizeAllowed, int& width,
                           int& height, std::vector<std::uint32_t>& pixels)
{
    const Entries* e = UsableEntries();
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (e == nullptr || !DetectFormat(source, format))
        return false;

    StreamState state{&source, 0, source.Length()};
    opj_stream_t* stream = e->streamCreate(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_codec_t* codec = e->createDecompress(format);
    opj_image_t* image = nullptr;
    bool decoded = false;
    if (stream != nullptr && codec != nullptr)
    {
        e->streamSetRead(stream, StreamRead);
        e->streamSetSkip(stream, StreamSkip);
        e->streamSetSeek(stream, StreamSeek);
        // The null argument is the function that would free the user data; state lives on this
        // stack frame and needs none.
        e->streamSetUserData(stream, &state, nullptr);
        // OpenJPEG works out how many bytes are left from this length, so it must be set before
        // the header is read.
        e->streamSetLength(stream, state.length);
        e->setErrorHandler(codec, IgnoreMessage, nullptr);
        e->setWarningHandler(codec, IgnoreMessage, nullptr);
        e->setInfoHandler(codec, IgnoreMessage, nullptr);
        opj_dparameters_t parameters;
        e->setDefaultParameters(&parameters);
        // The order matters: the header gives the size, sizeAllowed judges it before decode
        // allocates the picture, and conversion needs the decoded data. The first failing step
        // ends the chain. The last two tests hold the component size to the size that was allowed;
        // they run after the outputs are written, so those count only when the result is true.
        decoded = e->setupDecoder(codec, &parameters) && e->readHeader(stream, codec, &image) &&
                  image != nullptr && image->x1 > image->x0 && image->y1 > image->y0 &&
                  sizeAllowed(image->x1 - image->x0, image->y1 - image->y0) &&
                  e->decode(codec, stream, image) && e->endDecompress(codec, stream) &&
                  ToPixels(*image, width, height, pixels) &&
                  width <= std::int64_t{image->x1 - image->x0} &&
                  height <= std::int64_t{image->y1 - image->y0};
    }
    // Reached on success and failure alike, so whatever was created is released, even when only
    // the stream or only the codec could be made.
    if (image != nullptr)
        e->imageDestroy(image);
    if (codec != nullptr)
        e->destroyCodec(codec);
    if (stream != nullptr)
        e->streamDestroy(stream);
    return decoded;
}

} // namespace Vorn::Platform
