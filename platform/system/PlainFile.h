#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Vorn::Platform
{

// Reading a file that must be a plain file of bounded size: opened without waiting on anything
// that is not one (a named pipe, a device), checked, then read. A link to a plain file is read
// as the file. Why a file is refused is told as "it is a named pipe, not a plain file", "it is
// larger than 16 MiB" and the like.
class PlainFile
{
public:
    // The file opened for reading without blocking, or -1 with errno set.
    static int OpenForReading(const char* path);
    // What a file larger than its bound is told as: "it is larger than 8 MiB" (see BoundText),
    // then the tail.
    struct Bound
    {
        uint64_t maxBytes;
        const char* tail = "";
    };

    // Empty when the open file is a plain file within the bound, else why not.
    static std::string Problem(int fd, const Bound& bound);
    // A bound as told: "8 MiB", or "64 bytes" for one that is no whole number of MiB.
    static std::string BoundText(uint64_t maxBytes);
    // Reads the open file whole into bytes when Problem finds nothing, stopping when it grows
    // past the bound or stop is set; empty when read, else why not (bytes are then partial).
    static std::string Read(int fd, const Bound& bound, std::string& bytes,
                            const std::atomic<bool>* stop = nullptr);
    // What stops a read that stop ended.
    static constexpr const char* kStopped = "the program is ending";
};

} // namespace Vorn::Platform
