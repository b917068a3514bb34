#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Tools
{

// Builds archives in the layout the archive file system reads.
class PakWriter
{
public:
    struct Entry
    {
        std::string name; // stored as given: "\" separators, relative to the data folder
        std::string data;
        std::uint64_t fileTime = 0;
    };

    void Add(std::string name, std::string data, std::uint64_t fileTime = 0);
    const std::vector<Entry>& Entries() const { return mEntries; }

    // The descrambled archive: header, table, end record, data.
    std::string BuildPlain() const;
    // The archive as stored.
    std::string Build() const { return Scramble(BuildPlain()); }
    bool Write(const std::string& path) const;

    // Scrambling is its own inverse.
    static std::string Scramble(std::string bytes);

private:
    std::vector<Entry> mEntries;
};

} // namespace Vorn::Tools
