#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn::Platform
{

// Which loaded object (the program or a shared library) holds an address, and where
// in it: the number of its loadable segment (counted from 1 in the order of its
// program headers) and the distance from that segment's start. Safe inside a fault
// handler once Prepare has run.
class ModuleLookup
{
public:
    // Notes the program's own path, which the loader does not name.
    static void Prepare();

    // Fills path (cut to capacity) and the segment and offset. An address in no loaded
    // object gives false with an empty path and 0, 0; one inside an object but outside
    // its segments gives false with the path and 0, 0.
    static bool Find(uint64_t address, char* path, size_t capacity, uint32_t& segment,
                     uint32_t& offset);

    // The program's own path, as Prepare noted it.
    static const char* ProgramPath();
};

} // namespace Vorn::Platform
