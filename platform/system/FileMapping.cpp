/*
 * Maps a file for reading in one pass: DataFileOpener gives the descriptor, fstat the size and
 * mmap the bytes, and the returned object owns the mapping until its destructor unmaps it.
 */
#include "platform/system/FileMapping.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorn::Platform
{

std::unique_ptr<FileMapping> FileMapping::Open(const std::string& path, DataKind kind,
                                               std::string& problem)
{
    const int fd = DataFileOpener::Open(path, kind, problem);
    if (fd < 0)
        return nullptr;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    auto size = static_cast<std::size_t>(info.st_size);
    const std::uint8_t* data = nullptr;
    // mmap refuses a length of 0, so an empty file gives a valid object with null data, and the
    // destructor has nothing to unmap.
    if (size > 0)
    {
        void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED)
        {
            ::close(fd);
            return nullptr;
        }
        data = static_cast<const std::uint8_t*>(view);
    }
    ::close(fd); // the mapping keeps the file
    return std::unique_ptr<FileMapping>(new FileMapping(data, size));
}

FileMapping::~FileMapping()
{
    if (mData != nullptr)
        ::munmap(const_cast<std::uint8_t*>(mData), mSize);
}

} // namespace Vorn::Platform
