#pragma once

#include "platform/system/DataFileOpener.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vorn::Platform
{

// A read-only view of a whole file, mapped until the object is destroyed.
class FileMapping
{
public:
    // Maps the data file at the given (already resolved) path, opened as DataFileOpener opens
    // the kind; null when it is missing, refused (problem says why) or cannot be mapped.
    static std::unique_ptr<FileMapping> Open(const std::string& path, DataKind kind,
                                             std::string& problem);

    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    const std::uint8_t* Data() const { return mData; }
    std::size_t Size() const { return mSize; }

private:
    FileMapping(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    const std::uint8_t* mData;
    std::size_t mSize;
};

} // namespace Vorn::Platform
