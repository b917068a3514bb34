#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn
{

// The per-user folder of decoded sound copies, kept within a bound of bytes across runs: what
// it holds is counted once a run, the oldest copies give way when it is past the bound or when
// a new copy needs their room, and a copy that cannot fit at all is not written. Only plain
// files below the folder are counted or removed; links are neither followed nor removed.
class SoundCacheFolder
{
public:
    // Far above the sample game's copies (a few hundred KB).
    static constexpr uint64_t kMaxBytes = uint64_t{128} << 20;

    explicit SoundCacheFolder(uint64_t maxBytes = kMaxBytes);

    // Brings the folder within the bound; counted the first time a folder is named.
    void Trim(const std::filesystem::path& folder);
    // Room for a copy of that many bytes at relative below the folder (replacing what is
    // there, which stays counted until Added): older copies are removed until it fits. False
    // when it cannot fit at all.
    bool MakeRoom(const std::filesystem::path& folder, const std::filesystem::path& relative,
                  uint64_t bytes);
    // Counts a copy written at relative below the folder.
    void Added(const std::filesystem::path& relative, uint64_t bytes);

    uint64_t HeldBytes() const { return heldBytes; }
    uint64_t MaxBytes() const { return maxBytes; }

private:
    struct Copy
    {
        std::filesystem::path relative;
        uint64_t bytes;
        std::filesystem::file_time_type written;
    };

    void Count(const std::filesystem::path& folder);
    void Forget(const std::filesystem::path& relative);
    // The bytes of the copy counted at relative; 0 for none.
    uint64_t BytesOf(const std::filesystem::path& relative) const;
    // Removes the oldest copy; false when there is none.
    bool RemoveOldest();

    const uint64_t maxBytes;
    std::filesystem::path counted; // the folder the copies below were counted in
    std::vector<Copy> copies;      // oldest first
    uint64_t heldBytes = 0;
};

} // namespace Vorn
