#include "framework/sound/CachedWavWriter.h"

#include "framework/sound/SourceFileTime.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace Vorn
{

namespace
{

// A plain PCM WAV header's size after the RIFF size field, less the data itself.
constexpr uint32_t kPlainHeaderSize = 36;

void Put16(std::string& out, uint16_t value)
{
    out += char(value & 0xFF);
    out += char(value >> 8);
}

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
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, format.channels);
    Put32(out, format.samplesPerSecond);
    Put32(out, format.BytesPerSecond());
    Put16(out, uint16_t(format.BlockAlign()));
    Put16(out, format.bitsPerSample);
    out += "dep ";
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

bool WriteAll(std::FILE* file, const std::string& header, const uint8_t* data, uint32_t size)
{
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return false;
    // Scramble a copy so the buffer, which instances may be playing, stays untouched.
    std::vector<uint8_t> block(std::min<uint32_t>(size, 65536));
    for (uint32_t done = 0; done < size;)
    {
        const uint32_t count = std::min<uint32_t>(size - done, uint32_t(block.size()));
        std::transform(data + done, data + done + count, block.begin(),
                       [](uint8_t b) { return uint8_t(b ^ CachedWavWriter::kScrambleByte); });
        if (std::fwrite(block.data(), 1, count, file) != count)
            return false;
        done += count;
    }
    return true;
}

} // namespace

bool CachedWavWriter::Write(const std::filesystem::path& path, const Platform::AudioBuffer& buffer,
                            uint32_t dataSize, const std::string& sourceName)
{
    if (path.empty() || sourceName.size() > 0xFFFF || dataSize > buffer.Size() ||
        dataSize > 0xFFFFFFFFu - kPlainHeaderSize)
        return false;
    uint64_t sourceTime = 0;
    GetSourceFileTime(sourceName, sourceTime);
    const std::string header = Header(buffer.Format(), dataSize, sourceName, sourceTime);

    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = WriteAll(file, header, buffer.Data(), dataSize);
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (written && closed)
    {
        std::filesystem::rename(temporary, path, error);
        if (!error)
            return true;
    }
    std::filesystem::remove(temporary, error);
    return false;
}

} // namespace Vorn
