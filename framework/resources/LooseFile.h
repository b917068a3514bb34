#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace Vorn
{

// Where every ordinary file the archive file system opens is found.
class LooseFile
{
public:
    // The real path of a name written with "\" or "/" and in any letter case.
    static std::string Resolve(const std::string& name);
    // As Resolve, for a name that came from a data file: nothing when it is absolute or climbs
    // above the data folder.
    static std::optional<std::string> ResolveFromData(const std::string& name);

    static std::FILE* Open(const std::string& name, const char* mode);
    static std::FILE* OpenFromData(const std::string& name, const char* mode);
};

} // namespace Vorn
