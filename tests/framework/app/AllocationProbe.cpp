/*
 * Replaces the global new and delete of the test program so that a probe can record what is
 * allocated. The new operators end in Allocate, which counts only while the flag is on; a probe
 * clears the counters and raises the flag when made, and lowers it when destroyed. Flag and
 * counters are global: allocations of other threads count too, and a second probe would reset the
 * first one's numbers.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

std::atomic<bool> gProbeOn{false};
std::atomic<size_t> gLargest{0};
std::atomic<size_t> gCount{0};

void* Allocate(size_t size) noexcept
{
    if (gProbeOn)
    {
        ++gCount;
        if (size > gLargest)
            gLargest = size;
    }
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory, so a
    // request for 0 bytes asks for 1.
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(size_t size)
{
    if (void* memory = Allocate(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

namespace VornTest
{

AllocationProbe::AllocationProbe()
{
    gLargest = 0;
    gCount = 0;
    // The flag goes up last, so that counting starts from cleared counters.
    gProbeOn = true;
}

AllocationProbe::~AllocationProbe()
{
    gProbeOn = false;
}

size_t AllocationProbe::Largest() const
{
    return gLargest;
}

size_t AllocationProbe::Count() const
{
    return gCount;
}

} // namespace VornTest

// Every form of new and delete that the library uses goes through malloc and free, so that
// the sanitizers see matching pairs.

void* operator new(size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept
{
    std::free(memory);
}
