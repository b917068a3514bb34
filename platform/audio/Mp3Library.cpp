/*
 * Loads libmpg123 at run time and decodes a whole ByteSource into 16-bit PCM in memory. Acquire
 * hands out one shared instance with its entry points resolved, or null when the library cannot be
 * used. Decode creates its own decoder for each call, which pulls its input through ReadSource and
 * SeekSource.
 */
#include "platform/audio/Mp3Library.h"

#include <dlfcn.h>
#include <mpg123.h>

#include <mutex>

namespace Vorn::Platform
{

// The pointer types come from the declarations in mpg123.h, so calls through them are type-checked
// although the functions are looked up by name.
struct Mp3Library::Entries
{
    decltype(&mpg123_init) init = nullptr;
    decltype(&mpg123_new) create = nullptr;
    decltype(&mpg123_delete) destroy = nullptr;
    decltype(&mpg123_replace_reader_handle) replaceReader = nullptr;
    decltype(&mpg123_open_handle) open = nullptr;
    decltype(&mpg123_close) close = nullptr;
    decltype(&mpg123_format_none) formatNone = nullptr;
    decltype(&mpg123_format) format = nullptr;
    decltype(&mpg123_getformat) getFormat = nullptr;
    decltype(&mpg123_read) read = nullptr;
};

namespace
{

template <typename Function> bool Find(void* handle, const char* name, Function& entry)
{
    entry = reinterpret_cast<Function>(dlsym(handle, name));
    return entry != nullptr;
}

// The library's reader over an opened file.
ssize_t ReadSource(void* source, void* buffer, size_t bytes)
{
    return ssize_t(static_cast<ByteSource*>(source)->Read(buffer, bytes));
}

// The decoder expects the new offset, as from lseek, or -1, whereas Seek returns only a status;
// hence the extra Tell.
off_t SeekSource(void* handle, off_t offset, int origin)
{
    auto* source = static_cast<ByteSource*>(handle);
    if (source->Seek(int64_t(offset), origin) != 0)
        return -1;
    return off_t(source->Tell());
}

std::mutex gLibraryMutex;
// A weak pointer lets the library be unloaded when its last user lets go; a later Acquire loads it
// again.
std::weak_ptr<Mp3Library> gLibrary;

} // namespace

Mp3Library::Mp3Library(void* handle, std::unique_ptr<Entries> entries)
    : handle_(handle), entries_(std::move(entries))
{
}

Mp3Library::~Mp3Library()
{
    dlclose(handle_);
}

std::shared_ptr<Mp3Library> Mp3Library::Acquire()
{
    // Held through the whole load, so two threads cannot each create an instance.
    std::lock_guard lock(gLibraryMutex);
    if (auto library = gLibrary.lock())
        return library;
    void* handle = dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto e = std::make_unique<Entries>();
    const bool found =
        Find(handle, "mpg123_init", e->init) && Find(handle, "mpg123_new", e->create) &&
        Find(handle, "mpg123_delete", e->destroy) &&
        Find(handle, "mpg123_replace_reader_handle", e->replaceReader) &&
        Find(handle, "mpg123_open_handle", e->open) && Find(handle, "mpg123_close", e->close) &&
        Find(handle, "mpg123_format_none", e->formatNone) &&
        Find(handle, "mpg123_format", e->format) &&
        Find(handle, "mpg123_getformat", e->getFormat) && Find(handle, "mpg123_read", e->read);
    // The order matters: init is called only when each lookup succeeded, as the chain stops at the
    // first missing name and leaves later pointers null.
    if (!found || e->init() != MPG123_OK)
    {
        dlclose(handle);
        return nullptr;
    }
    auto library = std::shared_ptr<Mp3Library>(new Mp3Library(handle, std::move(e)));
    gLibrary = library;
    return library;
}

bool Mp3Library::Decode(ByteSource& source, PcmFormat& format, std::vector<uint8_t>& data,
                        size_t maxBytes) const
{
    const Entries& e = *entries_;
    mpg123_handle* decoder = e.create(nullptr, nullptr);
    if (!decoder)
        return false;
    // Only 16-bit output, at whatever rate and channel count the file has.
    e.formatNone(decoder);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        e.format(decoder, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The reader callbacks must be in place before the handle is opened. The pointer to source is
    // what they receive as their first argument.
    bool ok = e.replaceReader(decoder, ReadSource, SeekSource, nullptr) == MPG123_OK &&
              e.open(decoder, &source) == MPG123_OK;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    data.clear();
    bool haveFormat = false;
    while (ok)
    {
        unsigned char block[16384];
        size_t done = 0;
        const int result = e.read(decoder, block, sizeof block, &done);
        // The format is asked for when the decoder announces one, or at the first plain success if
        // none has been announced yet.
        if (result == MPG123_NEW_FORMAT || (!haveFormat && result == MPG123_OK))
        {
            haveFormat = e.getFormat(decoder, &rate, &channels, &encoding) == MPG123_OK;
            ok = haveFormat && encoding == MPG123_ENC_SIGNED_16 && (channels == 1 || channels == 2);
        }
        if (!ok || (result != MPG123_OK && result != MPG123_NEW_FORMAT && result != MPG123_DONE))
        {
            ok = false;
            break;
        }
        // Cuts the last block at the limit: with 16384 bytes stored and a limit of 20000, only
        // 3616 more are kept. Reaching the limit ends decoding but still counts as success.
        if (data.size() + done > maxBytes)
            done = maxBytes - data.size();
        data.insert(data.end(), block, block + done);
        if (result == MPG123_DONE || data.size() >= maxBytes)
            break;
    }
    // Failures in the loop break out instead of returning, so the decoder is released on those
    // paths too.
    e.close(decoder);
    e.destroy(decoder);
    if (!ok || data.empty())
        return false;
    format.channels = uint16_t(channels);
    format.samplesPerSecond = uint32_t(rate);
    format.bitsPerSample = 16;
    // The limit may fall inside a frame, so the odd bytes go: 10 bytes of 4-byte frames become 8.
    data.resize(data.size() - data.size() % format.BlockAlign());
    return !data.empty();
}

} // namespace Vorn::Platform
