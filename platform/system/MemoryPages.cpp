#include "platform/system/MemoryPages.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace Vorn::Platform
{

void PrefaultPages(void* data, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    if (bytes < kPrefaultFrom)
        return;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (std::uintptr_t(data) + page - 1) / page * page;
    const std::uintptr_t to = (std::uintptr_t(data) + bytes) / page * page;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

void GiveLargeBlocksBack()
{
    // A fixed threshold: the allocator no longer raises it after each large block freed.
    mallopt(M_MMAP_THRESHOLD, int(kOwnPagesFrom));
}

} // namespace Vorn::Platform
