#pragma once

#include "framework/resources/PakFile.h"
#include "platform/audio/ByteSource.h"

namespace Vorn
{

// An open file of the archive-aware file calls read by a decoder. The handle stays
// owned by the caller.
class PakByteSource final : public Platform::ByteSource
{
public:
    explicit PakByteSource(PakFileHandle* file) : file_(file) {}

    size_t Read(void* buffer, size_t bytes) override;
    int Seek(int64_t offset, int origin) override;
    int64_t Tell() override;

private:
    PakFileHandle* file_;
};

} // namespace Vorn
