#pragma once

#include "platform/system/RegistryStore.h"

#include <map>
#include <utility>

namespace Vorn::Platform
{

// The settings store held in memory only (tests, and the base of the file store).
class MemoryRegistryStore : public RegistryStore
{
public:
    struct Entry
    {
        std::string key;
        std::string name;
        RegistryValue value;
    };
    // Ordered by folded key path, then folded value name.
    using Entries = std::map<std::pair<std::string, std::string>, Entry>;

    bool Read(const std::string& key, const std::string& name, RegistryValue& out) override;
    bool Write(const std::string& key, const std::string& name,
               const RegistryValue& value) override;
    bool Delete(const std::string& key, const std::string& name) override;

    const Entries& GetEntries() const { return entries; }

protected:
    static std::pair<std::string, std::string> Fold(const std::string& key,
                                                    const std::string& name);
    Entries entries;
};

} // namespace Vorn::Platform
