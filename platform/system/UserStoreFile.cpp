#include "platform/system/UserStoreFile.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace Vorn::Platform
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kAsideMark = ".unreadable";

// Whether something is at path and nobody may write it (the user marked it read-only).
bool MarkedReadOnly(const fs::path& path)
{
    struct stat status = {};
    return ::stat(path.empty() ? "." : path.c_str(), &status) == 0 &&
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

} // namespace

UserStoreFile::UserStoreFile(std::string storeSubject, std::string filePath)
    : subject(std::move(storeSubject)), path(std::move(filePath))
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        problem = std::strerror(errno);
        return ReadResult::Failed;
    }
    char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!failed)
        return ReadResult::Read;
    bytes.clear();
    problem = "reading failed";
    return ReadResult::Failed;
}

void UserStoreFile::KeepAside(const std::string& problem, const std::string& whatIsUsed)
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
    WarningOutput::Write(unread + "; it was kept as " + aside + " and " + whatIsUsed);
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
    std::error_code ec;
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::exists(folder, ec))
    {
        fs::create_directories(folder, ec);
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    errno = 0;
    if (MarkedReadOnly(target) || MarkedReadOnly(folder))
        errno = EACCES;
    else if (WriteFileAtomically(target, bytes))
        return true;
    TellSaveFailure(path + " cannot be written (" + std::strerror(errno) + ")");
    return false;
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
