#pragma once

#include "platform/system/MemoryRegistryStore.h"

#include <string>

namespace Vorn::Platform
{

// The settings store kept in one text file. The file is read once when the store
// is made; every change rewrites it through a temporary file and a rename, so it
// is never left half written.
//
// File layout: the line "VornRegistry 1", then one line per value:
// key, tab, value name, tab, type number, tab, data as hexadecimal bytes. Bytes
// below 0x20 and "%" in key and name are written as %XX.
class FileRegistryStore : public MemoryRegistryStore
{
public:
    explicit FileRegistryStore(std::string path);

    bool Write(const std::string& key, const std::string& name,
               const RegistryValue& value) override;
    bool Delete(const std::string& key, const std::string& name) override;

    const std::string& GetPath() const { return path; }

    // "$XDG_CONFIG_HOME/<product>/registry" (with ~/.config when it is not set).
    static std::string DefaultPath(const std::string& product);

    static std::string Serialize(const Entries& entries);
    // Lines that do not parse are skipped.
    static Entries Parse(const std::string& text);

private:
    bool Save();

    std::string path;
};

} // namespace Vorn::Platform
