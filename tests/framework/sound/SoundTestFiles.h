/*
 * Builds small WAV and AU files in memory as byte strings and gives a test a throwaway working
 * directory. The integer writers feed the chunk builder, whose output the RIFF wrapper encloses,
 * so the WAV sizes are computed from bytes already assembled, while the AU data size is whatever
 * the caller declares.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// A fresh folder made the working directory for one test and removed afterwards.
class SoundTempFolder
{
public:
    SoundTempFolder()
    {
        previous_ = std::filesystem::current_path();
        path_ = std::filesystem::temp_directory_path() /
                ("vorn-sound-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~SoundTempFolder()
    {
        // Step out of the folder before deleting it, since some platforms refuse to remove the
        // current directory.
        std::filesystem::current_path(previous_);
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string FixtureBytes(const std::string& name)
{
    // The fallback is relative, so while a SoundTempFolder is alive it resolves inside the
    // temporary folder.
    const char* root = std::getenv("VORN_TEST_FIXTURES");
    return ReadFile(std::filesystem::path(root ? root : "tests/fixtures") / "sound" / name);
}

inline std::string Le16(uint16_t v)
{
    return {char(v & 0xFF), char(v >> 8)};
}

inline std::string Le32(uint32_t v)
{
    return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16));
}

inline std::string Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string Chunk(const std::string& id, const std::string& body)
{
    return id + Le32(uint32_t(body.size())) + body;
}

inline std::string FmtChunk(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1)
{
    // Bytes per frame: 2 channels of 16 bits give 4, so a rate of 22050 gives 88200 bytes per
    // second.
    const uint16_t align = uint16_t(channels * bits / 8);
    return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) +
                             Le16(align) + Le16(bits));
}

inline std::string Riff(const std::string& chunks)
{
    // The 4 extra bytes are the WAVE tag, which the RIFF size covers along with the chunks.
    return "RIFF" + Le32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks;
}

inline std::string Samples16(const std::vector<int16_t>& samples)
{
    std::string out;
    for (int16_t s : samples)
        out += Le16(uint16_t(s));
    return out;
}

inline std::string Wav16(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    return Riff(FmtChunk(channels, rate, 16) + Chunk("data", Samples16(samples)));
}

inline std::string Au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data,
                      uint32_t declaredSize)
{
    // The data offset 28 is 4 magic bytes, five 4-byte fields and the 4 bytes "abcd".
    return ".snd" + Be32(28) + Be32(declaredSize) + Be32(encoding) + Be32(rate) + Be32(channels) +
           "abcd" + data;
}
