// Parses the input as a settings file, then writes it out and parses it again: the
// second reading must give the same values.
#include "platform/system/FileRegistryStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Vorn::Platform::FileRegistryStore;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto entries = FileRegistryStore::Parse(text);
    const auto again = FileRegistryStore::Parse(FileRegistryStore::Serialize(entries));
    if (again.size() != entries.size())
        std::abort();
    for (const auto& [key, entry] : entries)
    {
        const auto found = again.find(key);
        if (found == again.end() || found->second.value != entry.value ||
            found->second.key != entry.key || found->second.name != entry.name)
            std::abort();
    }
    return 0;
}
