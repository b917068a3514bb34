#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn::Platform
{

// Reads the process's own memory without faulting on addresses that are not mapped.
// Safe inside a fault handler.
class SafeMemory
{
public:
    // False (and nothing read) when any of the bytes cannot be read.
    static bool Read(uint64_t address, void* out, size_t size);
};

} // namespace Vorn::Platform
