#pragma once

#include <filesystem>
#include <ostream>

namespace Vorn::Tools
{

// What the pack tool does with folders and archives.
class PakFolder
{
public:
    // Packs every file below the folder (the archive itself excepted) under its path relative to
    // the folder, "\" separated, in name order; false when the archive cannot be written.
    static bool Pack(const std::filesystem::path& folder, const std::filesystem::path& archive,
                     std::ostream& log);
    // One line per archived file: size, tab, stored name; false when it is no archive.
    static bool List(const std::filesystem::path& archive, std::ostream& out);
    // Writes every archived file below the folder; a name that is absolute, holds "." or ".."
    // components or a zero byte is skipped, and no link already in the folder is followed.
    // False when it is no archive or a file was skipped or not written.
    static bool Extract(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::ostream& log);
};

} // namespace Vorn::Tools
