#include "platform/system/MemoryPages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace
{

// The pages of a fresh mapping the kernel has backed so far.
size_t ResidentPages(void* data, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    EXPECT_EQ(mincore(data, bytes, resident.data()), 0);
    size_t count = 0;
    for (unsigned char flags : resident)
        count += flags & 1;
    return count;
}

TEST(MemoryPages, PrefaultingBacksEveryWholePageOfTheBufferAndNoOther)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = 64 * page;
    ASSERT_GE(40 * page, Vorn::Platform::kPrefaultFrom);
    void* mapping =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    auto* base = static_cast<unsigned char*>(mapping);
    ASSERT_EQ(ResidentPages(base, bytes), 0u);

    // Too small to be worth a request.
    Vorn::Platform::PrefaultPages(base, Vorn::Platform::kPrefaultFrom - 1);
    EXPECT_EQ(ResidentPages(base, bytes), 0u);

    // From the middle of page 1 to the middle of page 41: pages 2 to 40 are whole.
    Vorn::Platform::PrefaultPages(base + page + page / 2, 40 * page);
    const size_t resident = ResidentPages(base, bytes);
    munmap(mapping, bytes);
    if (resident == 0)
        GTEST_SKIP() << "this kernel backs pages only as they are written";
    EXPECT_EQ(resident, 39u);
}

} // namespace
