#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vorn::Platform
{

// Names of functions by address, from the dynamic symbol tables of the loaded objects
// (the program's own functions are there when it is linked to export them).
class SymbolLookup
{
public:
    // The symbol at or below the address, as the object names it (mangled), cut to
    // capacity, and the distance from its start. Safe inside a fault handler.
    static bool Find(uint64_t address, char* name, size_t capacity, uint64_t& start);

    // A mangled C++ name in its readable form; the name itself when it is not one.
    // Not for a fault handler: it allocates.
    static std::string Demangle(const std::string& name);
};

} // namespace Vorn::Platform
