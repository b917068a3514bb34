#include "platform/system/FileSystem.h"

#include <chrono>
#include <vector>

namespace fs = std::filesystem;

namespace Vorn::Platform
{

bool PathExistsOnDisk(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

fs::path ProgramFile()
{
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

int64_t FileModifiedSeconds(const fs::path& path)
{
    std::error_code error;
    const auto modified = fs::last_write_time(path, error);
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(modified);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

bool MakeFolder(const fs::path& path)
{
    std::error_code error;
    return fs::create_directory(path, error);
}

namespace
{

// Removes a file, a link or a whole real folder; true when all of it went.
bool RemoveEntry(const fs::path& path, const fs::file_status& status)
{
    std::error_code error;
    bool removedAll = true;
    if (fs::is_directory(status))
    {
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        if (error)
            removedAll = false;
        for (const auto& entry : entries)
        {
            const auto entryStatus = entry.symlink_status(error);
            if (error || !RemoveEntry(entry.path(), entryStatus))
                removedAll = false;
        }
    }
    if (!fs::remove(path, error))
        removedAll = false;
    return removedAll;
}

} // namespace

bool RemoveTree(const fs::path& folder)
{
    std::error_code error;
    const auto status = fs::symlink_status(folder, error);
    if (error || !(fs::is_directory(status) || fs::is_symlink(status)))
        return false;
    return RemoveEntry(folder, status);
}

} // namespace Vorn::Platform
