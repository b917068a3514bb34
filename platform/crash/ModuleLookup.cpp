#include "platform/crash/ModuleLookup.h"

#include <algorithm>
#include <link.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

char gProgramPath[4096];

struct Search
{
    uint64_t address = 0;
    bool inObject = false;
    const char* name = nullptr;
    uint32_t segment = 0;
    uint32_t offset = 0;
};

int VisitObject(dl_phdr_info* info, size_t, void* argument)
{
    Search& search = *static_cast<Search*>(argument);
    uint64_t low = UINT64_MAX;
    uint64_t high = 0;
    uint32_t number = 0;
    uint32_t foundSegment = 0;
    uint32_t foundOffset = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        ++number;
        const uint64_t start = info->dlpi_addr + header.p_vaddr;
        const uint64_t size = std::max<uint64_t>(header.p_filesz, header.p_memsz);
        low = std::min(low, start);
        high = std::max(high, start + size);
        if (foundSegment == 0 && search.address >= start && search.address - start <= size)
        {
            foundSegment = number;
            foundOffset = uint32_t(search.address - start);
        }
    }
    if (number == 0 || search.address < low || search.address > high)
        return 0;
    search.inObject = true;
    search.name = info->dlpi_name;
    search.segment = foundSegment;
    search.offset = foundOffset;
    return 1;
}

void CopyPath(const char* from, char* to, size_t capacity)
{
    if (capacity == 0)
        return;
    size_t i = 0;
    for (; from && from[i] && i + 1 < capacity; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

} // namespace

void ModuleLookup::Prepare()
{
    const ssize_t length = readlink("/proc/self/exe", gProgramPath, sizeof gProgramPath - 1);
    gProgramPath[length > 0 ? length : 0] = '\0';
}

const char* ModuleLookup::ProgramPath()
{
    return gProgramPath;
}

bool ModuleLookup::Find(uint64_t address, char* path, size_t capacity, uint32_t& segment,
                        uint32_t& offset)
{
    segment = 0;
    offset = 0;
    CopyPath("", path, capacity);
    Search search;
    search.address = address;
    dl_iterate_phdr(VisitObject, &search);
    if (!search.inObject)
        return false;
    // The loader names the program itself "".
    CopyPath(search.name && search.name[0] ? search.name : gProgramPath, path, capacity);
    segment = search.segment;
    offset = search.offset;
    return segment != 0;
}

} // namespace Vorn::Platform
