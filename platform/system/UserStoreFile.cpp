#include "platform/system/UserStoreFile.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kAsideMark = ".unreadable";

// Whether something is at path and nobody may write it (the user marked it read-only). A link
// counts as itself: what it points to is never written.
bool MarkedReadOnly(const fs::path& path)
{
    struct stat status = {};
    return ::lstat(path.empty() ? "." : path.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The first free name "<path>.unreadable", "<path>.unreadable.2", ...; empty when none is.
std::string FreeAsideName(const std::string& path)
{
    for (int n = 1; n < 1000; ++n)
    {
        const std::string candidate = path + kAsideMark + (n > 1 ? "." + std::to_string(n) : "");
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
    return {};
}

struct FileKind
{
    mode_t type;
    const char* name;
};

constexpr FileKind kOtherKinds[] = {
    {S_IFIFO, "a named pipe"},   {S_IFDIR, "a folder"},  {S_IFCHR, "a character device"},
    {S_IFBLK, "a block device"}, {S_IFSOCK, "a socket"},
};

std::string NotPlainFile(mode_t mode)
{
    for (const FileKind& kind : kOtherKinds)
        if ((mode & S_IFMT) == kind.type)
            return std::string("it is ") + kind.name + ", not a plain file";
    return "it is not a plain file";
}

std::string BoundText(size_t maxBytes)
{
    constexpr size_t kMiB = 1024 * 1024;
    return maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB"
                                : std::to_string(maxBytes) + " bytes";
}

std::string TooLarge(size_t maxBytes)
{
    return "it is larger than " + BoundText(maxBytes) + ", more than the file can hold";
}

// Reads the open file whole when it is a plain file of at most maxBytes; else why not.
std::string ReadPlainFile(int fd, size_t maxBytes, std::string& bytes)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return std::strerror(errno);
    if (!S_ISREG(status.st_mode))
        return NotPlainFile(status.st_mode);
    if (static_cast<uintmax_t>(status.st_size) > maxBytes)
        return TooLarge(maxBytes);
    bytes.reserve(static_cast<size_t>(status.st_size));
    char block[65536];
    for (;;)
    {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::string("reading failed: ") + std::strerror(errno);
        if (got == 0)
            return {};
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) // it grew while read
            return TooLarge(maxBytes);
        bytes.append(block, static_cast<size_t>(got));
    }
}

} // namespace

UserStoreFile::UserStoreFile(std::string storeSubject, std::string filePath, size_t bound)
    : subject(std::move(storeSubject)), path(std::move(filePath)), maxBytes(bound)
{
    if (!path.empty())
        RemoveStaleTemporaries(path);
}

UserStoreFile::ReadResult UserStoreFile::Read(std::string& bytes, std::string& problem)
{
    bytes.clear();
    problem.clear();
    if (path.empty())
        return ReadResult::Missing;
    // Without blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        problem = std::strerror(errno);
        return ReadResult::Failed;
    }
    problem = ReadPlainFile(fd, maxBytes, bytes);
    ::close(fd);
    if (problem.empty())
        return ReadResult::Read;
    bytes.clear();
    bytes.shrink_to_fit();
    return ReadResult::Failed;
}

void UserStoreFile::KeepAside(const std::string& problem, const std::string& outcome)
{
    const std::string unread = subject + " file " + path + " could not be read (" + problem + ")";
    const std::string aside = FreeAsideName(path);
    if (aside.empty() || std::rename(path.c_str(), aside.c_str()) != 0)
    {
        saveRefused = true;
        WarningOutput::Write(unread + " and could not be kept aside (" +
                             (aside.empty() ? "no free name" : std::strerror(errno)) + "); " +
                             subject + " will not be saved");
        return;
    }
    WarningOutput::Write(unread + "; it was kept as " + aside + "; " + outcome);
}

bool UserStoreFile::Write(std::string_view bytes)
{
    if (saveRefused)
        return false;
    if (path.empty())
    {
        TellSaveFailure("there is no folder for it");
        return false;
    }
    if (!Holds(bytes.size()))
        return false;
    std::error_code made;
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::exists(folder, made))
    {
        fs::create_directories(folder, made);
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    std::string why;
    if (made)
        why = "its folder cannot be made: " + made.message();
    else if (MarkedReadOnly(target))
        why = "it is marked read-only";
    else if (MarkedReadOnly(folder))
        why = "its folder is marked read-only";
    else if (WriteFileAtomically(target, bytes, &why))
        return true;
    TellSaveFailure(path + " cannot be written (" + why + ")");
    return false;
}

bool UserStoreFile::Holds(size_t size)
{
    if (size <= maxBytes)
        return true;
    RefuseSave("it would take " + std::to_string(size) + " bytes, more than the " +
               BoundText(maxBytes) + " it can hold");
    return false;
}

void UserStoreFile::RefuseSave(const std::string& why)
{
    TellSaveFailure(path.empty() ? why : path + " is kept as it was (" + why + ")");
}

void UserStoreFile::Tell(const std::string& what) const
{
    WarningOutput::Write(subject + " file " + path + ": " + what);
}

void UserStoreFile::TellSaveFailure(const std::string& why)
{
    if (saveFailureTold)
        return;
    saveFailureTold = true;
    WarningOutput::Write(subject + " cannot be saved: " + why +
                         "; changes made now are lost when the program ends");
}

} // namespace Vorn::Platform
