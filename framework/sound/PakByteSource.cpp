/*
 * Passes a decoder's reads, seeks and position queries to the pak file calls; Seek answers -1
 * itself for a null handle.
 */
#include "framework/sound/PakByteSource.h"

namespace Vorn
{

size_t PakByteSource::Read(void* buffer, size_t bytes)
{
    return PakRead(buffer, 1, bytes, file_);
}

int PakByteSource::Seek(int64_t offset, int origin)
{
    if (!file_)
        return -1;
    return PakSeek(file_, long(offset), origin);
}

int64_t PakByteSource::Tell()
{
    return PakTell(file_);
}

} // namespace Vorn
