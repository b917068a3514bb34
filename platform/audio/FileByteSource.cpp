/*
 * Adapts a stdio file opened by DataFileOpener to the ByteSource interface, owning the handle from
 * Open until the destructor closes it.
 */
#include "platform/audio/FileByteSource.h"

#include "platform/system/DataFileOpener.h"

namespace Vorn::Platform
{

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path)
{
    std::string problem; // the music player tells why
    std::FILE* file = DataFileOpener::OpenStream(path, DataKind::Music, "rb", problem);
    if (!file)
        return nullptr;
    return std::unique_ptr<FileByteSource>(new FileByteSource(file));
}

FileByteSource::~FileByteSource()
{
    std::fclose(file_);
}

size_t FileByteSource::Read(void* buffer, size_t bytes)
{
    return std::fread(buffer, 1, bytes, file_);
}

int FileByteSource::Seek(int64_t offset, int origin)
{
    // fseeko takes the same origins and returns 0 on success, just as ByteSource::Seek requires.
    return fseeko(file_, off_t(offset), origin);
}

int64_t FileByteSource::Tell()
{
    return int64_t(ftello(file_));
}

} // namespace Vorn::Platform
