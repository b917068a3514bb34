/*
 * Lists a folder sorted by name and walks a tree without recursion, over a stack of half-visited
 * folders. Walk's enter step lists a folder with List and pushes it; the loop shows the top
 * level's next entry to the visitor and may enter it, so a subfolder is finished before its
 * siblings go on. The set of entered folders and the remaining budget are shared by the whole
 * walk.
 */
#include "platform/system/FolderWalk.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace Vorn::Platform
{

namespace
{

using FolderId = std::pair<dev_t, ino_t>;

// The folder's identity on disk, links followed; false when it is no folder.
bool FolderIdOf(const fs::path& path, FolderId& id)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // Inode numbers are unique only within a device, so both are needed.
    id = {status.st_dev, status.st_ino};
    return true;
}

// A folder being walked: its entries and the next one to visit.
struct Level
{
    fs::path host;
    std::string relative;
    std::vector<FolderWalk::Entry> entries;
    size_t next = 0;
};

} // namespace

bool FolderWalk::List(const fs::path& folder, size_t maxEntries, std::vector<Entry>& entries)
{
    entries.clear();
    std::error_code error;
    bool full = false;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        // Checked before adding: with maxEntries 3, three entries are complete and a fourth makes
        // the folder full.
        if (entries.size() == maxEntries)
        {
            full = true;
            break;
        }
        Entry entry;
        entry.name = it->path().filename().string();
        entry.folder = it->is_directory(error);
        // A failed type check leaves the entry as no folder; uncleared, its error would end the
        // listing.
        error.clear();
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return !full;
}

FolderWalk::Result FolderWalk::Walk(const fs::path& start, const Visit& visit,
                                    const Stopped& stopped, size_t maxEntries)
{
    std::set<FolderId> entered;
    std::vector<Level> levels;
    size_t budget = maxEntries;
    const auto enter = [&](const fs::path& host, const std::string& relative)
    {
        FolderId id;
        if (!FolderIdOf(host, id) || !entered.insert(id).second)
            return true;
        Level level{host, relative, {}, 0};
        const bool complete = List(host, budget, level.entries);
        // With a bound of 10 and 6 entries in the start folder, 4 are left for everything below.
        budget -= level.entries.size();
        levels.push_back(std::move(level));
        return complete;
    };
    if (!enter(start, {}))
        return Result::Full;
    while (!levels.empty())
    {
        Level& level = levels.back();
        if (level.next == level.entries.size())
        {
            levels.pop_back();
            continue;
        }
        if (stopped && stopped())
            return Result::Stopped;
        Entry& entry = level.entries[level.next++];
        entry.relative = level.relative.empty() ? entry.name : level.relative + "/" + entry.name;
        if (!visit(entry) || !entry.folder)
            continue;
        const fs::path host = level.host / entry.name;
        const std::string relative = entry.relative;
        // enter may move the levels in memory, so level and entry must not be used after it.
        if (!enter(host, relative))
            return Result::Full;
    }
    return Result::Done;
}

} // namespace Vorn::Platform
