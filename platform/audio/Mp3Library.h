#pragma once

#include "platform/audio/ByteSource.h"
#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Platform
{

// MP3 decoding through the system's mpg123 library, loaded at run time. One
// library instance is shared by every holder and unloaded after the last.
class Mp3Library
{
public:
    // The shared instance, loading the library on first use; null when it is not
    // installed or lacks an entry point.
    static std::shared_ptr<Mp3Library> Acquire();
    ~Mp3Library();

    Mp3Library(const Mp3Library&) = delete;
    Mp3Library& operator=(const Mp3Library&) = delete;

    // Decodes a whole opened file to 16-bit PCM, reading it through the source; data size
    // is capped at maxBytes. False when it cannot be decoded.
    bool Decode(ByteSource& source, PcmFormat& format, std::vector<uint8_t>& data,
                size_t maxBytes) const;

private:
    struct Entries;
    Mp3Library(void* handle, std::unique_ptr<Entries> entries);

    void* handle_;
    std::unique_ptr<Entries> entries_;
};

} // namespace Vorn::Platform
