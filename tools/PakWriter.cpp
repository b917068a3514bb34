/*
 * Collects entries in memory and serialises them into one archive, which is scrambled as a whole
 * and written in a single pass. Sizes are checked on adding, so the later narrowing casts lose
 * nothing.
 */
#include "tools/PakWriter.h"

#include "framework/resources/PakFormat.h"

#include <fstream>
#include <stdexcept>

namespace Vorn::Tools
{

namespace
{

// The lowest byte goes first whatever the host's order: 0x1234 in two bytes becomes 34 12. The
// type of the value sets the field's width.
template <typename T> void PutLittleEndian(std::string& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

void PakWriter::Add(std::string name, std::string data, std::uint64_t fileTime)
{
    if (name.size() > kPakMaxNameLength)
        throw std::length_error("archive name longer than 255 bytes: " + name);
    if (data.size() > UINT32_MAX)
        throw std::length_error("archive file larger than 4 GiB: " + name);
    mEntries.push_back({std::move(name), std::move(data), fileTime});
}

std::string PakWriter::BuildPlain() const
{
    std::string out;
    PutLittleEndian(out, kPakMagic);
    PutLittleEndian(out, kPakVersion);
    for (const Entry& entry : mEntries)
    {
        out += '\0'; // flags
        out += static_cast<char>(entry.name.size());
        out += entry.name;
        PutLittleEndian(out, static_cast<std::uint32_t>(entry.data.size()));
        PutLittleEndian(out, entry.fileTime);
    }
    out += static_cast<char>(kPakEndFlag);
    // The table stores no offsets, so data must follow in table order: after files of 300 and 6
    // bytes, the third starts at 306.
    for (const Entry& entry : mEntries)
        out += entry.data;
    return out;
}

bool PakWriter::Write(const std::string& path) const
{
    std::string bytes = Build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still reaches the result.
    file.close();
    return static_cast<bool>(file);
}

std::string PakWriter::Scramble(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kPakScrambleByte);
    return bytes;
}

} // namespace Vorn::Tools
