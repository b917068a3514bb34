/*
 * Reads an AU sound into a buffer supplied by the caller's factory. Read checks the header, seeks
 * to the samples, settles format and size, and only then asks for the buffer. Mu-law bytes expand
 * to 16-bit samples through MuLawSample; linear 8-bit samples stay one byte each.
 */
#include "framework/sound/AuSoundReader.h"

#include "framework/sound/SoundFileBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Vorn
{

namespace
{

constexpr uint32_t kMuLaw = 1;
constexpr uint32_t kLinear8 = 2;

// Magnitude of a mu-law byte c (with its top bit set): base - factor * c over
// each range of c.
struct MuLawRange
{
    int low;
    int base;
    int factor;
};

// Ordered from the highest low bound down, because the first row that fits is used.
constexpr MuLawRange kMuLawRanges[] = {
    {240, 510, 2},   {224, 988, 4},    {208, 1880, 8},    {192, 3536, 16},
    {176, 6592, 32}, {160, 12192, 64}, {144, 22368, 128}, {129, 40672, 256},
};

} // namespace

int16_t AuSoundReader::MuLawSample(uint8_t byte)
{
    const int c = byte | 0x80;
    int magnitude = 255; // c == 128
    for (const MuLawRange& range : kMuLawRanges)
    {
        if (c >= range.low)
        {
            magnitude = range.base - range.factor * c;
            break;
        }
    }
    // The top bit gives the sign: 0xF0 has magnitude 510 - 2 * 240 = 30 and gives 120, while 0x70
    // gives -120.
    return int16_t(byte >= 128 ? 4 * magnitude : -4 * magnitude);
}

bool AuSoundReader::Read(PakFileHandle* file, const SoundBufferFactory& create, uint32_t maxBytes)
{
    char magic[4];
    uint32_t offset, size, encoding, rate, channels;
    if (PakRead(magic, 1, 4, file) != 4 || std::memcmp(magic, ".snd", 4) != 0 ||
        !SoundFileBytes::ReadBe32(file, offset) || !SoundFileBytes::ReadBe32(file, size) ||
        !SoundFileBytes::ReadBe32(file, encoding) || !SoundFileBytes::ReadBe32(file, rate) ||
        !SoundFileBytes::ReadBe32(file, channels))
        return false;
    // The offset bound keeps the cast to long from going negative where long has 32 bits.
    if ((encoding != kMuLaw && encoding != kLinear8) || (channels != 1 && channels != 2) ||
        offset > 0x7FFFFFFF || PakSeek(file, long(offset), SEEK_SET) != 0)
        return false;

    Platform::PcmFormat format;
    format.channels = uint16_t(channels);
    format.samplesPerSecond = rate;
    format.bitsPerSample = encoding == kMuLaw ? 16 : 8;
    if (!format.IsSupported())
        return false;
    const uint32_t outputPerByte = format.bitsPerSample / 8;
    // Counted in file bytes, while maxBytes limits the output: 1000 allows 500 mu-law bytes. A
    // header size beyond the file's end is cut to what remains.
    uint64_t bytes =
        std::min<uint64_t>({size, SoundFileBytes::Remaining(file), maxBytes / outputPerByte});
    // Keeps whole frames: 7 stereo bytes become 6.
    bytes -= bytes % channels;
    Platform::AudioBuffer* buffer = create(format, uint32_t(bytes * outputPerByte));
    if (!buffer)
        return false;

    std::vector<uint8_t> raw(bytes);
    if (PakRead(raw.data(), 1, raw.size(), file) != raw.size())
        return false;
    uint8_t* data = buffer->Data();
    if (encoding == kLinear8)
    {
        // The file's samples are signed, the buffer's 8-bit samples unsigned.
        for (size_t i = 0; i < raw.size(); ++i)
            data[i] = uint8_t(raw[i] ^ 0x80);
        return true;
    }
    for (size_t i = 0; i < raw.size(); ++i)
    {
        const uint16_t sample = uint16_t(MuLawSample(raw[i]));
        // Low byte first: -120 is 0xFF88, stored as 88 FF.
        data[2 * i] = uint8_t(sample & 0xFF);
        data[2 * i + 1] = uint8_t(sample >> 8);
    }
    return true;
}

} // namespace Vorn
