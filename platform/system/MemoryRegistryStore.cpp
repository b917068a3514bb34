/*
 * Keeps registry values in a map whose keys are folded to lower case, so reads, writes and deletes
 * find an entry whatever ASCII case the caller uses.
 */
#include "platform/system/MemoryRegistryStore.h"

namespace Vorn::Platform
{

namespace
{

std::string FoldAscii(const std::string& text)
{
    std::string folded = text;
    // Bytes outside A to Z stay as they are, so other letters remain case-sensitive.
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

} // namespace

std::pair<std::string, std::string> MemoryRegistryStore::Fold(const std::string& key,
                                                              const std::string& name)
{
    return {FoldAscii(key), FoldAscii(name)};
}

bool MemoryRegistryStore::Read(const std::string& key, const std::string& name, RegistryValue& out)
{
    const auto found = entries.find(Fold(key, name));
    if (found == entries.end())
        return false;
    out = found->second.value;
    return true;
}

bool MemoryRegistryStore::Write(const std::string& key, const std::string& name,
                                const RegistryValue& value)
{
    // Refused before the map is touched: an earlier value stays.
    if (value.data.size() > kMaxValueBytes)
        return false;
    // Overwriting also replaces the stored spelling of key and name.
    entries[Fold(key, name)] = {key, name, value};
    return true;
}

bool MemoryRegistryStore::Delete(const std::string& key, const std::string& name)
{
    return entries.erase(Fold(key, name)) > 0;
}

} // namespace Vorn::Platform
