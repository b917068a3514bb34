/*
 * Reads a file whole into memory, refusing one that is not plain or is over a byte limit. The
 * caller opens a descriptor first and hands it to the check or the read, so both judge the file
 * that was opened and not what its path may name later. Refusals come back as text, and an empty
 * string means success. The descriptor is not closed here, so closing it stays with the caller.
 */
#include "platform/system/PlainFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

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

std::string TooLarge(const PlainFile::Bound& bound)
{
    return "it is larger than " + PlainFile::BoundText(bound.maxBytes) + bound.tail;
}

// Empty when the file is plain and within the bound, else why not; size is its size.
std::string Check(int fd, const PlainFile::Bound& bound, uint64_t& size)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return std::strerror(errno);
    // The kind is tested before the size, since st_size is a byte count to rely on only for a
    // plain file.
    if (!S_ISREG(status.st_mode))
        return NotPlainFile(status.st_mode);
    size = static_cast<uint64_t>(status.st_size);
    // A file of exactly maxBytes passes; one byte more is refused.
    return size > bound.maxBytes ? TooLarge(bound) : std::string();
}

} // namespace

int PlainFile::OpenForReading(const char* path)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    int fd = -1;
    // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one. A signal that
    // interrupts the open only repeats it.
    do
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::string PlainFile::Problem(int fd, const Bound& bound)
{
    uint64_t size = 0;
    return Check(fd, bound, size);
}

std::string PlainFile::BoundText(uint64_t maxBytes)
{
    constexpr uint64_t kMiB = 1024 * 1024;
    // 8388608 gives "8 MiB", while 1572864, one and a half MiB, gives "1572864 bytes".
    return maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB"
                                : std::to_string(maxBytes) + " bytes";
}

std::string PlainFile::Read(int fd, const Bound& bound, std::string& bytes,
                            const std::atomic<bool>* stop)
{
    uint64_t size = 0;
    if (std::string problem = Check(fd, bound, size); !problem.empty())
        return problem;
    // The size only sets the reservation: the loop reads to the end of the file, however long it
    // is by then.
    bytes.reserve(static_cast<size_t>(size));
    char block[65536];
    for (;;)
    {
        // Looked at before each block, so a stop waits for one read of at most 64 KiB.
        if (stop && stop->load())
            return kStopped;
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::string("reading failed: ") + std::strerror(errno);
        if (got == 0)
            return {};
        // Tested before the append, so the block that crosses the bound is left out. What bytes
        // held on entry counts too, so it should come in empty.
        if (bytes.size() + static_cast<uint64_t>(got) > bound.maxBytes) // it grew while read
            return TooLarge(bound);
        bytes.append(block, static_cast<size_t>(got));
    }
}

} // namespace Vorn::Platform
