// Mounts the input as an archive, reads every file it indexes in every way and searches it.
#include "framework/resources/PakInterface.h"
#include "fuzz/FuzzInputFile.h"

#include <cstdio>
#include <vector>

// Opens each indexed file by its stored name and reads it in blocks, then by lines from near its
// end, then by characters from its start. No result is compared, so a failure shows only as a
// crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile input(".pak", data, size);
    PakInterface pak;
    if (!pak.AddPakFile(input.Path()))
        return 0;
    std::vector<char> buffer(4096);
    for (const auto& [key, entry] : pak.GetIndex())
    {
        PakFileHandle* handle = pak.Open(entry.name, "rb");
        // A handle without an entry is closed unread; Close gets null here when Open gave none.
        if (handle == nullptr || handle->entry == nullptr)
        {
            pak.Close(handle);
            continue;
        }
        // 4096 / 3 gives 1365 items of 3 bytes, so a call asks for at most 4095 bytes.
        while (pak.Read(buffer.data(), 3, buffer.size() / 3, handle) > 0)
        {
        }
        pak.Seek(handle, -7, SEEK_END);
        while (pak.GetLine(buffer.data(), 16, handle) != nullptr)
        {
        }
        pak.Seek(handle, 0, SEEK_SET);
        while (pak.GetChar(handle) >= 0)
        {
            // The next GetChar takes the pushed-back zero, so each turn still moves one byte on
            // and the loop can end.
            pak.UngetChar(0, handle);
            pak.GetChar(handle);
        }
        pak.Close(handle);
    }
    PakFindData found;
    PakFindHandle* search = pak.FindFirst("*.*", found);
    while (search != nullptr && pak.FindNext(search, found))
    {
    }
    // The search is null here when nothing matched.
    pak.FindClose(search);
    return 0;
}
