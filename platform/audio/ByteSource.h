#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn::Platform
{

// A readable, seekable run of bytes that decoders pull from (a file on disk or a
// file of the archive).
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    virtual size_t Read(void* buffer, size_t bytes) = 0;
    // origin as for fseek (SEEK_SET, SEEK_CUR, SEEK_END); 0 on success.
    virtual int Seek(int64_t offset, int origin) = 0;
    virtual int64_t Tell() = 0;
};

} // namespace Vorn::Platform
