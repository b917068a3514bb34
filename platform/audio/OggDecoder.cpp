/*
 * Adapts a ByteSource to the Vorbis decoder library through four C callbacks and hands out 16-bit
 * PCM. Open builds the State, lets the library parse the headers, and copies channels and rate
 * into the format that Format returns. Reads, seeks and position queries then go straight to the
 * library, which pulls bytes from the source when it needs them.
 */
#include "platform/audio/OggDecoder.h"

#include <tremor/ivorbisfile.h>

#include <climits>

namespace Vorn::Platform
{

struct OggDecoder::State
{
    OggVorbis_File file{};
    bool open = false;

    // ov_clear may run only on a file that opened, so the flag stays false until ov_open_callbacks
    // succeeds.
    ~State()
    {
        if (open)
            ov_clear(&file);
    }
};

namespace
{

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    if (!source || size == 0)
        return 0;
    // The library expects a count of whole items, as fread returns, not a count of bytes.
    return static_cast<ByteSource*>(source)->Read(buffer, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    if (!source)
        return -1;
    return static_cast<ByteSource*>(source)->Seek(offset, origin);
}

// The source belongs to the caller; the decoder never closes it.
int CloseCallback(void*)
{
    return 0;
}

long TellCallback(void* source)
{
    if (!source)
        return -1;
    return long(static_cast<ByteSource*>(source)->Tell());
}

} // namespace

OggDecoder::OggDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::Open(ByteSource& source)
{
    auto state = std::make_unique<State>();
    const ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(&source, &state->file, nullptr, 0, callbacks) != 0)
        return nullptr;
    state->open = true;
    const vorbis_info* info = ov_info(&state->file, -1);
    // The state is already marked open here, so returning null still clears the library's data
    // through its destructor.
    if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0)
        return nullptr;
    PcmFormat format;
    format.channels = uint16_t(info->channels);
    format.samplesPerSecond = uint32_t(info->rate);
    format.bitsPerSample = 16;
    auto decoder = std::unique_ptr<OggDecoder>(new OggDecoder(std::move(state)));
    decoder->format_ = format;
    return decoder;
}

int64_t OggDecoder::TotalFrames() const
{
    const ogg_int64_t total = ov_pcm_total(&state_->file, -1);
    return total < 0 ? -1 : int64_t(total);
}

long OggDecoder::Read(void* buffer, size_t bytes)
{
    int section = 0;
    // ov_read takes an int length, so larger requests are capped and the caller gets a short read.
    const int length = bytes > size_t(INT_MAX) ? INT_MAX : int(bytes);
    return ov_read(&state_->file, static_cast<char*>(buffer), length, &section);
}

bool OggDecoder::SeekFrame(int64_t frame)
{
    return ov_pcm_seek(&state_->file, frame) == 0;
}

int64_t OggDecoder::TellFrame() const
{
    return int64_t(ov_pcm_tell(&state_->file));
}

} // namespace Vorn::Platform
