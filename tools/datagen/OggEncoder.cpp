/*
 * Turns 16-bit mono samples into an Ogg Vorbis file, and reads such samples back from a plain WAV
 * file. Encoding runs as a chain: samples go into the analysis buffer, come out as blocks, then as
 * packets, then as Ogg pages gathered in one string. The file is opened only after the whole
 * stream is built, so a refused sample rate leaves no file behind.
 */
#include "tools/datagen/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace DataGen
{

namespace
{

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

bool OggEncoder::Write(const std::string& path, const std::vector<int16_t>& samples, int rate)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel, variable bit rate, quality 0.3. A nonzero result means the library has no mode
    // for this rate.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.3f) != 0)
        return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7A71C); // a fixed serial keeps the output the same
    std::string bytes;
    ogg_page page;
    // With false, a page comes out only once enough packets have gathered; with true, a
    // part-filled page is forced out. The page points into the stream's own memory, so its bytes
    // are copied at once.
    auto flush = [&](bool all)
    {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            bytes.append(reinterpret_cast<char*>(page.header), page.header_len);
            bytes.append(reinterpret_cast<char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // The three headers go in this fixed order, and the forced flush makes the audio start on a
    // fresh page, as Vorbis in Ogg requires.
    flush(true);

    constexpr size_t kChunk = 4096;
    for (size_t start = 0;; start += kChunk)
    {
        // The test comes first because the unsigned subtraction would wrap past the end. 10000
        // samples give chunks of 4096, 4096, 1808 and then 0.
        const size_t n = start < samples.size() ? std::min(kChunk, samples.size() - start) : 0;
        if (n > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = samples[start + i] / 32768.0f;
        }
        // A count of 0 tells the encoder that the input has ended, so the last round still drains
        // the remaining blocks.
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                flush(false);
            }
        }
        if (n == 0)
            break;
    }
    flush(true);
    ogg_stream_clear(&stream);
    // The block and the analysis state refer to the info, so the info is cleared last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return WriteBytes(path, bytes);
}

std::vector<int16_t> OggEncoder::ReadWav(const std::string& path, int& rate)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads a little-endian number. Bytes are made unsigned first, so those of 0x80 and above do
    // not spread their sign over the rest.
    auto u32 = [&](size_t at)
    {
        return static_cast<uint32_t>(
            static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
            static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint8_t>(bytes[at + 3]) << 24);
    };
    std::vector<int16_t> samples;
    // Our own WAV layout: a 44-byte header, 16-bit mono.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return samples;
    rate = static_cast<int>(u32(24));
    // The stated data size is capped by what the file holds: a 100-byte file that claims 1000
    // bytes gives 56 / 2 = 28 samples.
    const size_t count = std::min<size_t>(u32(40), bytes.size() - 44) / 2;
    for (size_t i = 0; i < count; ++i)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                               static_cast<uint8_t>(bytes[45 + 2 * i]) << 8));
    return samples;
}

} // namespace DataGen
