#pragma once

#include "platform/audio/ByteSource.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Vorn::Platform
{

// A file of the real file system read through stdio.
class FileByteSource final : public ByteSource
{
public:
    // Null when the file cannot be opened for reading, or is no plain file within the bound
    // of music (see DataFileOpener).
    static std::unique_ptr<FileByteSource> Open(const std::string& path);
    ~FileByteSource() override;

    size_t Read(void* buffer, size_t bytes) override;
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;

private:
    explicit FileByteSource(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

} // namespace Vorn::Platform
