/*
 * Finds the user's home, settings and data folders from the environment and the user database, and
 * makes a folder in the temporary directory for this user alone. A variable counts only when it
 * holds an absolute path; otherwise the next source is asked. An unknown home is passed on as an
 * empty string, so no path is ever built on it. The private folder is checked whether it was just
 * made or already there, and its path is returned only after the last check.
 */
#include "platform/system/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vorn::Platform
{

namespace
{

std::string WithoutTrailingSlashes(std::string path)
{
    // A lone "/" is kept, since cutting it would turn the root into an empty path, which here
    // means unknown.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // Unset, empty and relative values all give an empty string, which sends the callers to their
    // fallback.
    return value && value[0] == '/' ? WithoutTrailingSlashes(value) : std::string();
}

std::string HomeFromUserDatabase()
{
    // sysconf gives -1 when the system names no size, hence the starting size of our own; it is a
    // first guess and not a limit.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means that the entry's strings did not fit, so the buffer doubles and the lookup is
    // repeated. Another error, or no entry for the user, ends the loop with found null.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    // pw_dir points into buffer, so the path has to be copied into a string before returning.
    return WithoutTrailingSlashes(found->pw_dir);
}

std::string Below(const std::string& base, const char* relative)
{
    return base.empty() ? std::string() : base + relative;
}

} // namespace

std::string UserFolders::Home()
{
    const std::string home = AbsoluteVariable("HOME");
    return home.empty() ? HomeFromUserDatabase() : home;
}

std::string UserFolders::ConfigHome()
{
    const std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
    return config.empty() ? Below(Home(), "/.config") : config;
}

std::string UserFolders::DataHome()
{
    const std::string data = AbsoluteVariable("XDG_DATA_HOME");
    return data.empty() ? Below(Home(), "/.local/share") : data;
}

std::string UserFolders::PrivateFolder(const std::string& name, std::string* why)
{
    std::error_code error;
    std::string shared = std::filesystem::temp_directory_path(error).string();
    if (error || shared.empty())
        shared = "/tmp";
    const std::string folder =
        WithoutTrailingSlashes(shared) + "/" + name + "-" + std::to_string(getuid());
    auto refuse = [&](const std::string& reason)
    {
        if (why)
            *why = folder + ": " + reason;
        return std::string();
    };
    // A folder left from an earlier run gives EEXIST, which is no failure; the checks below decide
    // whether it may be used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(std::strerror(errno));
    // Checked through the opened folder itself, so nothing can be swapped in between.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // With these flags a link or a plain file at the path makes the open fail with ELOOP or
    // ENOTDIR, which get clearer words than the system's.
    if (fd < 0)
        return refuse(errno == ELOOP || errno == ENOTDIR ? "not a folder of its own"
                                                         : std::strerror(errno));
    struct stat status
    {
    };
    const bool statted = fstat(fd, &status) == 0;
    close(fd);
    if (!statted)
        return refuse(std::strerror(errno));
    // mkdir accepts what already exists, so the owner has to be compared even though the name
    // carries the user id.
    if (status.st_uid != getuid())
        return refuse("belongs to another user");
    // 077 covers the group's and the others' bits: 0700 passes, 0750 is refused. The mode is not
    // tightened here, only judged.
    if ((status.st_mode & 077) != 0)
        return refuse("others may enter it");
    return folder;
}

} // namespace Vorn::Platform
