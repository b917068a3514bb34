/*
 * Keeps a list of the files below one folder, oldest first, and deletes from its front to hold
 * their total size within a bound. Trim and MakeRoom both begin with Count, which scans the disk
 * when the folder differs from the one last counted. A writer calls MakeRoom, writes its file,
 * then calls Added, which puts the copy at the end as the newest. Whatever changes the list must
 * change heldBytes with it.
 */
#include "framework/sound/SoundCacheFolder.h"

#include <algorithm>

namespace Vorn
{

namespace fs = std::filesystem;

namespace
{

// A folder of more entries than this is counted that far: far more than the game's sounds.
constexpr size_t kMaxEntries = 100000;

} // namespace

SoundCacheFolder::SoundCacheFolder(uint64_t bound) : maxBytes(bound) {}

void SoundCacheFolder::Count(const fs::path& folder)
{
    if (folder == counted)
        return;
    counted = folder;
    copies.clear();
    heldBytes = 0;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (size_t seen = 0; !error && it != fs::recursive_directory_iterator() && seen < kMaxEntries;
         it.increment(error), ++seen)
    {
        std::error_code ignored;
        if (!fs::is_regular_file(it->symlink_status(ignored)))
            continue;
        const uint64_t bytes = it->file_size(ignored);
        const fs::file_time_type written = it->last_write_time(ignored);
        copies.push_back({it->path().lexically_relative(folder), bytes, written});
        heldBytes += bytes;
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.written < b.written; });
}

void SoundCacheFolder::Forget(const fs::path& relative)
{
    const auto it = std::find_if(copies.begin(), copies.end(),
                                 [&](const Copy& copy) { return copy.relative == relative; });
    if (it == copies.end())
        return;
    heldBytes -= it->bytes;
    copies.erase(it);
}

bool SoundCacheFolder::RemoveOldest()
{
    if (copies.empty())
        return false;
    std::error_code ignored;
    fs::remove(counted / copies.front().relative, ignored); // a link itself, never its target
    // Dropped from the count even if the removal failed, so that the loops in Trim and MakeRoom
    // come to an end.
    heldBytes -= copies.front().bytes;
    copies.erase(copies.begin());
    return true;
}

void SoundCacheFolder::Trim(const fs::path& folder)
{
    Count(folder);
    while (heldBytes > maxBytes && RemoveOldest())
    {
    }
}

uint64_t SoundCacheFolder::BytesOf(const fs::path& relative) const
{
    const auto it = std::find_if(copies.begin(), copies.end(),
                                 [&](const Copy& copy) { return copy.relative == relative; });
    return it == copies.end() ? 0 : it->bytes;
}

bool SoundCacheFolder::MakeRoom(const fs::path& folder, const fs::path& relative, uint64_t bytes)
{
    Count(folder);
    // Refused before the loop, which would otherwise empty the folder for a copy that still could
    // not fit.
    if (bytes > maxBytes)
        return false;
    // The copy it replaces stays counted until the new one is written: it may not be.
    const auto fits = [&] { return heldBytes - BytesOf(relative) + bytes <= maxBytes; };
    // With a bound of 100 and 90 held, a 30-byte copy replacing one of 20 gives 90 - 20 + 30 =
    // 100: it fits and nothing is removed.
    while (!fits() && RemoveOldest())
    {
    }
    return fits();
}

void SoundCacheFolder::Added(const fs::path& relative, uint64_t bytes)
{
    // A copy rewritten at the same path would otherwise be counted twice.
    Forget(relative);
    copies.push_back({relative, bytes, fs::file_time_type::clock::now()});
    heldBytes += bytes;
}

} // namespace Vorn
