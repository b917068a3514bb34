#pragma once

#include "framework/resources/PakFile.h"

#include <cstddef>
#include <string>

namespace ImageLib
{

// The picture readers' file: an archived or loose file named by data, closed on destruction.
class ImageFile
{
public:
    explicit ImageFile(const std::string& name) : mHandle(PakOpenData(name)) {}
    ~ImageFile() { PakClose(mHandle); }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    bool IsOpen() const { return mHandle != nullptr; }

    // Bytes read, fewer at the end of the file.
    std::size_t Read(void* buffer, std::size_t bytes) { return PakRead(buffer, 1, bytes, mHandle); }
    bool ReadExactly(void* buffer, std::size_t bytes) { return Read(buffer, bytes) == bytes; }
    // Seeks from the start of the file.
    bool Seek(long offset) { return PakSeek(mHandle, offset, SEEK_SET) == 0; }
    long Tell() { return PakTell(mHandle); }
    // Bytes from the read position to the end; the position stays.
    std::size_t Remaining();

private:
    PakFileHandle* mHandle;
};

} // namespace ImageLib
