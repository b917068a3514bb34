#include "platform/system/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

// A temporary file is named after its file, this mark and the writer's process id.
constexpr const char* kTemporaryMark = ".tmp";

// The process id of a temporary file name of the file, or 0 when the name is none.
pid_t TemporaryOwner(const std::string& fileName, const std::string& candidate)
{
    const std::string prefix = fileName + kTemporaryMark;
    if (candidate.size() <= prefix.size() || candidate.compare(0, prefix.size(), prefix) != 0 ||
        candidate.size() - prefix.size() > 9 ||
        candidate.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(candidate.substr(prefix.size())));
}

bool ProcessGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::path temporary = path;
    temporary += kTemporaryMark + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), path.c_str()) == 0)
    {
        SyncFolder(path.parent_path());
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

void RemoveStaleTemporaries(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error))
    {
        const pid_t owner =
            TemporaryOwner(path.filename().string(), it->path().filename().string());
        std::error_code ignored;
        if (owner > 0 && owner != ::getpid() && ProcessGone(owner))
            std::filesystem::remove(it->path(), ignored);
    }
}

} // namespace Vorn::Platform
