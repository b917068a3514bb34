/*
 * Both writers open the target's folder and pass its descriptor and the bare file name to a
 * replacer; they differ only in which replacer that is. The folder is flushed after a successful
 * replacement. Cleanup runs separately: it scans the same folder for names ending in a process id
 * and removes those whose process is gone.
 */
#include "platform/system/AtomicFile.h"

#include "platform/system/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

// The process id of a temporary file name of the file, or 0 when the name is none.
pid_t TemporaryOwner(const std::string& fileName, const std::string& candidate)
{
    const std::string prefix = fileName + kTemporaryMark;
    // At most nine digits, so the number fits pid_t and std::stol cannot overflow: a tail of "123"
    // gives 123, "12x" or ten digits give 0.
    if (candidate.size() <= prefix.size() || candidate.compare(0, prefix.size(), prefix) != 0 ||
        candidate.size() - prefix.size() > 9 ||
        candidate.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
        return 0;
    return static_cast<pid_t>(std::stol(candidate.substr(prefix.size())));
}

bool ProcessGone(pid_t pid)
{
    // Signal 0 only probes. EPERM means the process exists under another user, so ESRCH alone
    // counts as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Writes the private file durably in its folder with the replacer given.
bool WriteInFolder(const std::filesystem::path& path, std::string_view bytes, std::string* why,
                   bool (*replace)(int, const std::string&, std::string_view, unsigned, bool,
                                   std::string*))
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
    {
        if (why)
            *why = folder.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = replace(at, path.filename().string(), bytes, 0600, true, why);
    // The rename is a change to the folder, so it survives a power cut only once the folder is
    // flushed too.
    if (written)
        ::fsync(at);
    ::close(at);
    return written;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* why)
{
    return WriteInFolder(path, bytes, why, ReplaceFileOrLinkIn);
}

bool WriteOwnFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            std::string* why)
{
    return WriteInFolder(path, bytes, why, ReplaceFileIn);
}

void RemoveStaleTemporaries(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::directory_iterator it(folder, error), end;
    // A folder that cannot be read sets error and ends the loop without throwing.
    for (; !error && it != end; it.increment(error))
    {
        const pid_t owner =
            TemporaryOwner(path.filename().string(), it->path().filename().string());
        std::error_code ignored;
        // Zero marks an unrelated file; this process's own temporaries may still be in use.
        if (owner > 0 && owner != ::getpid() && ProcessGone(owner))
            std::filesystem::remove(it->path(), ignored);
    }
}

} // namespace Vorn::Platform
