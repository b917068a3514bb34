#pragma once

#include <cstddef>

namespace Vorn::Platform
{

// A file written with plain system calls (create, write, close): safe inside a fault
// handler. It is created as every file the program writes (CreateFileNoFollow: a plain file
// in its place is replaced, a link is refused). Failures are silent; Write and Close report
// them, and Error keeps the error number of the first (see FailureText).
class CrashFile
{
public:
    // mode: the new file's permissions (0600 for what only its user may read).
    explicit CrashFile(const char* path, unsigned mode = 0666);
    ~CrashFile();
    CrashFile(const CrashFile&) = delete;
    CrashFile& operator=(const CrashFile&) = delete;

    bool IsOpen() const { return handle >= 0; }
    bool Write(const void* data, size_t size);
    bool Close();
    // The errno of the first call that failed; 0 while none has.
    int Error() const { return error; }

    // One call: the whole file.
    static bool WriteWhole(const char* path, const void* data, size_t size);

private:
    bool Fail(int code);

    int handle = -1;
    int error = 0;
};

} // namespace Vorn::Platform
