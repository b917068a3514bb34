/*
 * Writes a file with bare system calls and remembers the first error, so that a caller can make
 * several calls and ask for the cause afterwards.
 */
#include "platform/crash/CrashFile.h"

#include "platform/system/FileSystem.h"

#include <cerrno>
#include <unistd.h>

namespace Vorn::Platform
{

CrashFile::CrashFile(const char* path, unsigned mode)
{
    handle = CreateFileNoFollow(kWorkingFolder, path, mode);
    if (handle < 0)
        Fail(errno);
}

CrashFile::~CrashFile()
{
    Close();
}

bool CrashFile::Write(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (handle >= 0 && size > 0)
    {
        const ssize_t written = write(handle, bytes, size);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(written < 0 ? errno : ENOSPC);
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the remaining
        // 6.
        bytes += written;
        size -= size_t(written);
    }
    return handle >= 0;
}

bool CrashFile::Close()
{
    if (handle < 0)
        return false;
    const bool closed = close(handle) == 0 || Fail(errno);
    // Cleared even when close fails, so the destructor does not close the same number twice.
    handle = -1;
    return closed;
}

bool CrashFile::Fail(int code)
{
    if (error == 0)
        error = code;
    return false;
}

bool CrashFile::WriteWhole(const char* path, const void* data, size_t size)
{
    CrashFile file(path);
    const bool written = file.Write(data, size);
    return file.Close() && written;
}

} // namespace Vorn::Platform
