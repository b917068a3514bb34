#include "platform/crash/SymbolLookup.h"

#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>

namespace Vorn::Platform
{

bool SymbolLookup::Find(uint64_t address, char* name, size_t capacity, uint64_t& start)
{
    Dl_info info = {};
    if (capacity == 0 || dladdr(reinterpret_cast<void*>(uintptr_t(address)), &info) == 0 ||
        info.dli_sname == nullptr || info.dli_saddr == nullptr)
        return false;
    size_t i = 0;
    for (; info.dli_sname[i] && i + 1 < capacity; ++i)
        name[i] = info.dli_sname[i];
    name[i] = '\0';
    start = uint64_t(reinterpret_cast<uintptr_t>(info.dli_saddr));
    return true;
}

std::string SymbolLookup::Demangle(const std::string& name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || readable == nullptr)
        return name;
    std::string result = readable;
    std::free(readable);
    return result;
}

} // namespace Vorn::Platform
