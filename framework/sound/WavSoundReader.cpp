/*
 * Walks the chunks of a RIFF WAVE file and fills a sound buffer obtained from the caller's
 * factory. Read checks the header, then gathers the format and the scramble byte until it meets
 * the data chunk, which ReadDataChunk loads with what was gathered so far. Chunks that describe
 * the data must therefore come before it. A "dep " chunk met on the way is checked by
 * SourceIsCurrent, so a stale copy fails before a buffer is made.
 */
#include "framework/sound/WavSoundReader.h"

#include "framework/sound/SoundFileBytes.h"
#include "framework/sound/SourceFileTime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace Vorn
{

namespace
{

constexpr uint16_t kMaxSourceNameLength = 255;

} // namespace

bool WavSoundReader::Read(PakFileHandle* file, const SoundBufferFactory& create, uint32_t maxBytes)
{
    char riff[4], wave[4];
    uint32_t riffSize;
    // The RIFF size is read just to step past it; the loop below runs until the data chunk or the
    // end of the file.
    if (PakRead(riff, 1, 4, file) != 4 || !SoundFileBytes::ReadLe32(file, riffSize) ||
        PakRead(wave, 1, 4, file) != 4 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(wave, "WAVE", 4) != 0)
        return false;

    Platform::PcmFormat format; // 16-bit mono 22050 Hz until a "fmt " chunk says otherwise
    uint8_t scramble = 0;
    while (!PakAtEof(file))
    {
        char id[4];
        uint32_t size;
        if (PakRead(id, 1, 4, file) != 4 || !SoundFileBytes::ReadLe32(file, size))
            return false;
        // The seek at the end of the loop counts from here, so a branch may read less than its
        // chunk holds, such as the first 16 bytes of a longer "fmt " chunk.
        const long start = PakTell(file);
        if (std::memcmp(id, "fmt ", 4) == 0)
        {
            uint16_t tag, channels, blockAlign, bits;
            uint32_t rate, bytesPerSecond;
            if (!SoundFileBytes::ReadLe16(file, tag) || !SoundFileBytes::ReadLe16(file, channels) ||
                !SoundFileBytes::ReadLe32(file, rate) ||
                !SoundFileBytes::ReadLe32(file, bytesPerSecond) ||
                !SoundFileBytes::ReadLe16(file, blockAlign) ||
                !SoundFileBytes::ReadLe16(file, bits))
                return false;
            // Tag 1 is uncompressed PCM; other encodings are refused.
            if (tag != 1)
                return false;
            format.channels = channels;
            format.samplesPerSecond = rate;
            format.bitsPerSample = bits;
        }
        else if (std::memcmp(id, "dep ", 4) == 0)
        {
            if (!SourceIsCurrent(file))
                return false;
        }
        else if (std::memcmp(id, "xor ", 4) == 0)
        {
            if (PakRead(&scramble, 1, 1, file) != 1)
                return false;
        }
        else if (std::memcmp(id, "data", 4) == 0)
        {
            return ReadDataChunk(file, size, format, scramble, create, maxBytes);
        }
        if (PakSeek(file, start + long(size), SEEK_SET) != 0)
            return false;
    }
    return false;
}

bool WavSoundReader::SourceIsCurrent(PakFileHandle* file)
{
    uint16_t length;
    if (!SoundFileBytes::ReadLe16(file, length))
        return false;
    length = std::min(length, kMaxSourceNameLength);
    std::string name(length, '\0');
    uint64_t storedTime;
    if (PakRead(name.data(), 1, length, file) != length ||
        !SoundFileBytes::ReadLe64(file, storedTime))
        return false;
    uint64_t currentTime;
    // The result is not needed: a source found nowhere leaves 0, which differs from any stored
    // time but 0.
    GetSourceFileTime(name, currentTime);
    return currentTime == storedTime;
}

bool WavSoundReader::ReadDataChunk(PakFileHandle* file, uint32_t size,
                                   const Platform::PcmFormat& format, uint8_t scramble,
                                   const SoundBufferFactory& create, uint32_t maxBytes)
{
    if (!format.IsSupported())
        return false;
    // A file that ends before its data does fails, so that the search goes on.
    if (size > SoundFileBytes::Remaining(file))
        return false;
    uint64_t bytes = std::min<uint64_t>(size, maxBytes);
    // Keeps whole sample frames: with a block of 4 bytes, 1003 bytes are cut to 1000.
    bytes -= bytes % format.BlockAlign();
    Platform::AudioBuffer* buffer = create(format, uint32_t(bytes));
    if (!buffer)
        return false;
    uint8_t* data = buffer->Data();
    if (PakRead(data, 1, size_t(bytes), file) != bytes)
        return false;
    // XOR with the same byte undoes itself: 0x5A scrambled with 0x0F is 0x55, and 0x55 ^ 0x0F is
    // 0x5A again. A scramble byte of 0 would change nothing.
    if (scramble != 0)
        std::for_each(data, data + bytes, [scramble](uint8_t& b) { b ^= scramble; });
    return true;
}

} // namespace Vorn
