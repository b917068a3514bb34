#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

namespace
{

// A file descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(int fd)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
        return *this;
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

bool Fail(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return false;
}

// Why an entry that is in the way cannot be used.
std::string WhatIsInTheWay(int folder, const char* name)
{
    struct stat status
    {
    };
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        return std::string(name) + " is a link, which is not followed";
    return std::string(name) + ": " + std::strerror(errno);
}

// Creates the file in the open folder, replacing a plain file of that name.
int CreateFileIn(int folder, const char* name)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(folder, name, kFlags, 0666);
    struct stat status
    {
    };
    if (fd < 0 && errno == EEXIST && fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && unlinkat(folder, name, 0) == 0)
        fd = openat(folder, name, kFlags, 0666);
    return fd;
}

} // namespace

bool WriteFileBelow(const fs::path& folder, const fs::path& relative, std::string_view data,
                    std::string* why)
{
    std::vector<std::string> parts;
    for (const fs::path& part : relative)
        parts.push_back(part.string());
    const bool climbs = std::find(parts.begin(), parts.end(), "..") != parts.end() ||
                        std::find(parts.begin(), parts.end(), ".") != parts.end();
    if (relative.is_absolute() || parts.empty() || climbs)
        return Fail(why, relative.string() + " is not a path below the folder");
    std::error_code error;
    fs::create_directories(folder, error);
    Descriptor at(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.Get() < 0)
        return Fail(why, folder.string() + ": " + std::strerror(errno));
    for (size_t i = 0; i + 1 < parts.size(); ++i)
    {
        const char* name = parts[i].c_str();
        if (mkdirat(at.Get(), name, 0777) != 0 && errno != EEXIST)
            return Fail(why, parts[i] + ": " + std::strerror(errno));
        const int next = openat(at.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return Fail(why, WhatIsInTheWay(at.Get(), name));
        at = next;
    }
    const char* name = parts.back().c_str();
    Descriptor file(CreateFileIn(at.Get(), name));
    if (file.Get() < 0)
        return Fail(why, WhatIsInTheWay(at.Get(), name));
    for (size_t written = 0; written < data.size();)
    {
        const ssize_t count = write(file.Get(), data.data() + written, data.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Fail(why, parts.back() + ": " + std::strerror(errno));
        written += static_cast<size_t>(count);
    }
    return true;
}

} // namespace Vorn::Platform
