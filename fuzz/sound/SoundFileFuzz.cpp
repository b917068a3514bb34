// Feeds arbitrary bytes to the sound file readers: WAV, AU and Ogg Vorbis.

#include "framework/resources/PakFile.h"
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/WavSoundReader.h"
#include "fuzz/FuzzInputFile.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "platform/audio/OggDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Reads from bytes it does not own, which must outlive it. position_ stays between 0 and size_,
// because Read cuts its count and Seek refuses targets outside.
class MemorySource final : public Vorn::Platform::ByteSource
{
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Read(void* buffer, size_t bytes) override
    {
        // At the end of the data the difference is 0, so nothing is copied and 0 is returned.
        const size_t count = std::min(bytes, size_ - position_);
        std::memcpy(buffer, data_ + position_, count);
        position_ += count;
        return count;
    }
    int Seek(int64_t offset, int origin) override
    {
        int64_t base = origin == SEEK_CUR   ? int64_t(position_)
                       : origin == SEEK_END ? int64_t(size_)
                                            : 0;
        // The end itself is a valid target: with 100 bytes, SEEK_END with offset 0 moves to 100,
        // while offset 1 returns -1 and leaves the position alone.
        if (base + offset < 0 || base + offset > int64_t(size_))
            return -1;
        position_ = size_t(base + offset);
        return 0;
    }
    int64_t Tell() override { return int64_t(position_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

constexpr uint32_t kMaxBytes = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Vorn::Platform::MemoryAudioDevice device;
    const FuzzInputFile input(".snd", data, size);

    std::unique_ptr<Vorn::Platform::AudioBuffer> buffer;
    // The reader only borrows the buffer: the unique_ptr outside keeps it, and a second call frees
    // the one made before.
    const Vorn::SoundBufferFactory create =
        [&](const Vorn::Platform::PcmFormat& format, uint32_t dataSize)
    {
        buffer = device.CreateBuffer(format, dataSize);
        return buffer.get();
    };
    // Both readers get the input whatever its kind, each through a freshly opened handle, so the
    // second does not start where the first stopped.
    for (auto read : {&Vorn::WavSoundReader::Read, &Vorn::AuSoundReader::Read})
    {
        if (PakFileHandle* handle = PakOpen(input.Path()))
        {
            read(handle, create, kMaxBytes);
            PakClose(handle);
        }
    }

    MemorySource source(data, size);
    if (auto decoder = Vorn::Platform::OggDecoder::Open(source))
    {
        std::vector<char> pcm(65536);
        // Stops at the end of the sound, at an error, or after 64 reads, which is at most 4 MiB of
        // decoded sound.
        for (int i = 0; i < 64 && decoder->Read(pcm.data(), pcm.size()) > 0; ++i)
        {
        }
    }
    return 0;
}
