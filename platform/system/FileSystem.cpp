/*
 * Queries and removal use std::filesystem with error codes; creating and replacing files uses
 * system calls on descriptors. WriteFileBelow walks down folder by folder and hands the last one
 * to ReplaceFileIn, where Replace fills a temporary file made by CreateFileNoFollow and renames it
 * into place. Because each step is relative to an open folder, a folder swapped meanwhile cannot
 * redirect the write. Reasons are returned as text in why, mostly built from errno, so errno must
 * be used or saved before another call can change it.
 */
#include "platform/system/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Vorn::Platform
{

std::string PathLengthProblem(const fs::path& path)
{
    const std::string& text = path.native();
    // PATH_MAX counts the terminating null and NAME_MAX does not, hence >= here and > for the
    // names: with 4096, a path of 4095 bytes still fits.
    if (text.size() >= PATH_MAX)
        return "it is " + std::to_string(text.size()) + " bytes long, more than the " +
               std::to_string(PATH_MAX - 1) + " a path may have";
    for (const fs::path& part : path)
        if (part.native().size() > NAME_MAX)
            return "a name in it is " + std::to_string(part.native().size()) +
                   " bytes long, more than the " + std::to_string(NAME_MAX) +
                   " a file's name may have";
    return {};
}

bool PathExistsOnDisk(const fs::path& path)
{
    std::error_code error;
    // The link itself is examined, so one whose target is gone still counts as existing.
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
    // The file clock may count from another epoch, so the time is converted to the system clock
    // before its seconds are taken.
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
        // The listing is completed before anything is removed, since an iterator need not reflect
        // changes made to the folder meanwhile. The loop uses increment because ++ would throw on
        // an error.
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        if (error)
            removedAll = false;
        for (const auto& entry : entries)
        {
            // Taken without following links, so a link to a folder is removed as a link and its
            // target is not entered.
            const auto entryStatus = entry.symlink_status(error);
            if (error || !RemoveEntry(entry.path(), entryStatus))
                removedAll = false;
        }
    }
    // Tried even after a failure inside; a folder that still holds something then stays, because
    // remove takes only empty ones.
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
    // Closes the folder held before taking the new one. The new descriptor must be a different
    // one, or it would be closed and then kept.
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

// Returns false so that a caller can give the reason and leave in one statement; why may be null.
bool Fail(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return false;
}

// Why an entry that is in the way cannot be used.
std::string WhatIsInTheWay(int folder, const char* name)
{
    // Saved first, because fstatat can overwrite it. The link is looked for by its type, since
    // opening one with O_DIRECTORY and O_NOFOLLOW is reported as "Not a directory".
    const int error = errno;
    struct stat status
    {
    };
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        return std::string(name) + " is a link, which is not followed";
    return std::string(name) + ": " + std::strerror(error);
}

// write may take only part of the bytes, so the rest is offered again: after 4 of 10, the next
// call gets 6. A call interrupted by a signal before writing anything is repeated.
bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty())
    {
        const ssize_t count = write(fd, data.data(), data.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            if (count == 0)
                errno = EIO; // nothing written and no reason given
            return false;
        }
        data.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

// The open flags of an fopen mode for a file opened in place ("r", "a" and "r+" modes).
int InPlaceFlags(std::string_view mode)
{
    // The mode must not be empty, as front() is read; OpenFileNoFollow has checked its first
    // letter. "rb" gives read only, "r+" both, and "a" write only with append and create.
    const bool both = mode.find('+') != std::string_view::npos;
    const int access = both ? O_RDWR : mode.front() == 'r' ? O_RDONLY : O_WRONLY;
    int flags = access | O_NOFOLLOW | O_CLOEXEC;
    if (mode.front() == 'a')
        flags |= O_APPEND | O_CREAT;
    return flags;
}

} // namespace

// The header states the number without <fcntl.h>; where AT_FDCWD differs, the build stops here
// instead of openat taking a wrong descriptor.
static_assert(kWorkingFolder == AT_FDCWD);

// O_EXCL fails when anything stands at the name, even a dangling link, so a descriptor returned
// here belongs to a newly made file. A plain file in the way is unlinked and creation tried once
// more; if the name is taken again in between, the result is -1 with EEXIST.
int CreateFileNoFollow(int folder, const char* name, unsigned mode)
{
    constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(folder, name, kFlags, mode);
    struct stat status
    {
    };
    if (fd < 0 && errno == EEXIST && fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
    {
        if (!S_ISREG(status.st_mode))
        {
            // O_EXCL reports a link as EEXIST as well; ELOOP tells it apart, and FailureText has
            // its own text for that.
            errno = S_ISLNK(status.st_mode) ? ELOOP : EEXIST;
            return -1;
        }
        if (unlinkat(folder, name, 0) == 0)
            fd = openat(folder, name, kFlags, mode);
    }
    return fd;
}

int CreateFileNoFollow(const char* path)
{
    return CreateFileNoFollow(kWorkingFolder, path);
}

std::FILE* OpenFileNoFollow(const fs::path& path, const char* mode)
{
    if (mode == nullptr || (mode[0] != 'w' && mode[0] != 'a' && mode[0] != 'r'))
        return nullptr;
    const int fd = mode[0] == 'w' ? CreateFileNoFollow(path.c_str())
                                  : open(path.c_str(), InPlaceFlags(mode), 0666);
    if (fd < 0)
        return nullptr;
    struct stat status
    {
    };
    // O_NOFOLLOW stops links but not folders, pipes or devices, so the type is checked on the open
    // descriptor, which is the very file that will be used. Once fdopen succeeds the stream owns
    // the descriptor, so it is closed here only without a stream.
    std::FILE* file =
        fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? fdopen(fd, mode) : nullptr;
    if (file == nullptr)
        close(fd);
    return file;
}

std::string ReadFileNoFollow(const fs::path& path, size_t maxBytes)
{
    std::FILE* file = OpenFileNoFollow(path, "rb");
    if (file == nullptr)
        return {};
    std::string bytes;
    char chunk[65536];
    // A longer file is cut, not refused: with maxBytes 100000 the reads ask for 65536 and then
    // 34464 bytes. A read error also ends the loop and keeps what was read.
    while (bytes.size() < maxBytes)
    {
        const size_t got =
            std::fread(chunk, 1, std::min(sizeof chunk, maxBytes - bytes.size()), file);
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    std::fclose(file);
    return bytes;
}

namespace
{

// Why the entry at the name may not be replaced, empty when it may: a plain file (or nothing)
// always may; a link only with replaceLink (the link itself is replaced, never its target).
// A refusal sets errno as CreateFileNoFollow does (ELOOP for a link).
std::string ReplaceRefusal(int folder, const std::string& name, bool replaceLink)
{
    struct stat status
    {
    };
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISREG(status.st_mode) || (replaceLink && S_ISLNK(status.st_mode)))
        return {};
    const bool link = S_ISLNK(status.st_mode);
    std::string refusal =
        link ? name + " is a link, which is not followed" : name + " is not a plain file";
    errno = link ? ELOOP : EEXIST;
    return refusal;
}

bool Replace(int folder, const std::string& name, std::string_view data, unsigned mode,
             bool durable, bool replaceLink, std::string* why)
{
    // The temporary file lies in the same folder because a rename cannot cross file systems. The
    // process id keeps two processes writing the same name apart, as in "registry.tmp1234".
    const std::string temporary = name + kTemporaryMark + std::to_string(getpid());
    Descriptor file(CreateFileNoFollow(folder, temporary.c_str(), mode));
    if (file.Get() < 0)
        return Fail(why, WhatIsInTheWay(folder, temporary.c_str()));
    bool ok = WriteAll(file.Get(), data) && (!durable || fsync(file.Get()) == 0);
    // Asked after the writing, right before the rename, because renameat itself would replace a
    // link without complaint.
    std::string reason =
        ok ? ReplaceRefusal(folder, name, replaceLink) : temporary + ": " + std::strerror(errno);
    ok = ok && reason.empty();
    if (ok && renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
    {
        ok = false;
        reason = name + ": " + std::strerror(errno);
    }
    if (!ok)
    {
        const int error = errno; // the failure's, for callers that tell it
        unlinkat(folder, temporary.c_str(), 0);
        Fail(why, reason);
        errno = error;
        return false;
    }
    return true;
}

} // namespace

bool ReplaceFileIn(int folder, const std::string& name, std::string_view data, unsigned mode,
                   bool durable, std::string* why)
{
    return Replace(folder, name, data, mode, durable, false, why);
}

bool ReplaceFileOrLinkIn(int folder, const std::string& name, std::string_view data, unsigned mode,
                         bool durable, std::string* why)
{
    return Replace(folder, name, data, mode, durable, true, why);
}

bool MakeOwnFolder(const fs::path& path, std::string* why)
{
    // An existing entry is no failure yet: lstat then tells what it is, and unlike stat it shows a
    // link to a folder as a link.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return Fail(why, path.string() + ": " + std::strerror(errno));
    struct stat status
    {
    };
    if (lstat(path.c_str(), &status) != 0)
        return Fail(why, path.string() + ": " + std::strerror(errno));
    if (S_ISLNK(status.st_mode))
        return Fail(why, path.string() + " is a link, which is not followed");
    if (!S_ISDIR(status.st_mode))
        return Fail(why, path.string() + " is not a folder");
    return true;
}

bool WriteFileBelow(const fs::path& folder, const fs::path& relative, std::string_view data,
                    std::string* why)
{
    std::vector<std::string> parts;
    for (const fs::path& part : relative)
        parts.push_back(part.string());
    // Either part is refused anywhere in the path, even where it would cancel out, as in "a/../b".
    const bool climbs = std::find(parts.begin(), parts.end(), "..") != parts.end() ||
                        std::find(parts.begin(), parts.end(), ".") != parts.end();
    if (relative.is_absolute() || parts.empty() || climbs)
        return Fail(why, relative.string() + " is not a path below the folder");
    std::error_code error;
    // The error is not read, because the open that follows fails too and gives the reason. That
    // open has no O_NOFOLLOW, so the top folder itself may be a link.
    fs::create_directories(folder, error);
    Descriptor at(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.Get() < 0)
        return Fail(why, folder.string() + ": " + std::strerror(errno));
    // Stops before the last part: for "a/b/c.txt" it makes and enters a, then b, and c.txt is left
    // for the replacement. A folder that exists is accepted by mkdirat, and openat then refuses
    // anything but a real folder.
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
    return ReplaceFileIn(at.Get(), parts.back(), data, 0666, false, why);
}

} // namespace Vorn::Platform
