/*
 * Builds the whole WAV file in memory, header first and then the masked samples, and hands it to
 * the platform layer in a single write. FileSize runs the same header code as Write, so the size
 * foretold and the file written agree.
 */
#include "framework/sound/CachedWavWriter.h"

#include "framework/sound/SourceFileTime.h"
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace Vorn
{

namespace
{

// A plain PCM WAV header's size after the RIFF size field, less the data itself.
constexpr uint32_t kPlainHeaderSize = 36;

// Low byte first by shifting, whatever the byte order of the machine.
void Put16(std::string& out, uint16_t value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

// The low half goes first: 0x12345678 is stored as 78 56 34 12.
void Put32(std::string& out, uint32_t value)
{
    Put16(out, uint16_t(value));
    Put16(out, uint16_t(value >> 16));
}

std::string Header(const Platform::PcmFormat& format, uint32_t dataSize,
                   const std::string& sourceName, uint64_t sourceTime)
{
    std::string out = "RIFF";
    Put32(out, dataSize + kPlainHeaderSize);
    out += "WAVEfmt ";
    // The six format fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes; the leading 1 means
    // PCM.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, format.channels);
    Put32(out, format.samplesPerSecond);
    Put32(out, format.BytesPerSecond());
    Put16(out, uint16_t(format.BlockAlign()));
    Put16(out, format.bitsPerSample);
    out += "dep ";
    // The 10 are the 2-byte name length and the 8-byte time, so a 5-character name gives a chunk
    // of 15 bytes.
    Put32(out, uint32_t(sourceName.size()) + 10);
    Put16(out, uint16_t(sourceName.size()));
    out += sourceName;
    Put32(out, uint32_t(sourceTime));
    Put32(out, uint32_t(sourceTime >> 32));
    out += "xor ";
    Put32(out, 1);
    out += char(CachedWavWriter::kScrambleByte);
    out += "data";
    Put32(out, dataSize);
    return out;
}

// The header, then the sample data scrambled (a copy: instances may be playing the buffer).
std::string FileBytes(const std::string& header, const uint8_t* data, uint32_t size)
{
    std::string bytes = header;
    bytes.resize(header.size() + size);
    // XOR with the same byte undoes itself: 0x0F is stored as 0x55, and 0x55 gives 0x0F again.
    std::transform(data, data + size, bytes.begin() + std::ptrdiff_t(header.size()),
                   [](uint8_t b) { return char(b ^ CachedWavWriter::kScrambleByte); });
    return bytes;
}

} // namespace

bool CachedWavWriter::Write(const std::filesystem::path& folder,
                            const std::filesystem::path& relative,
                            const Platform::AudioBuffer& buffer, uint32_t dataSize,
                            const std::string& sourceName)
{
    // The name's length must fit its 16-bit field, and dataSize plus the header size must not wrap
    // the 32-bit RIFF size.
    if (folder.empty() || relative.empty() || sourceName.size() > 0xFFFF ||
        dataSize > buffer.Size() || dataSize > 0xFFFFFFFFu - kPlainHeaderSize)
        return false;
    uint64_t sourceTime = 0;
    GetSourceFileTime(sourceName, sourceTime);
    const std::string header = Header(buffer.Format(), dataSize, sourceName, sourceTime);
    return Platform::WriteFileBelow(folder, relative, FileBytes(header, buffer.Data(), dataSize));
}

uint64_t CachedWavWriter::FileSize(uint32_t dataSize, const std::string& sourceName)
{
    // Format and time may be blank because their fields have a fixed width; only the name's length
    // changes the header. It takes 71 bytes plus the name, so 1000 data bytes from a 5-character
    // name make 1076.
    return Header({}, dataSize, sourceName, 0).size() + uint64_t{dataSize};
}

} // namespace Vorn
