#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorn
{

// Where every ordinary file the archive file system and the picture files open is found:
// through the program's path resolver, so "\" and "/" and any letter case work alike.
class LooseFile
{
public:
    // The host path of an existing file named by the program; the name as written when missing.
    static std::string Resolve(const std::string& name);

    // Opens a file named by the program (anywhere); write modes create it, never through a
    // link (see Platform::OpenFileNoFollow). Read modes open a plain file within the bound of
    // its kind by extension, else none, said in one line (see Platform::DataFileOpener).
    static std::FILE* Open(const std::string& name, const char* mode);
    // Opens for reading a file named by a data file: it must lie inside the data folder.
    static std::FILE* OpenFromData(const std::string& name, const char* mode);

    // The index of the first of the names OpenFromData would find, or names.size().
    static std::size_t FirstInData(const std::vector<std::string>& names);

    // The entries of a folder named by the program whose names match the pattern's last part
    // ("*" any run of characters, "?" any one), sorted by name.
    static std::vector<std::filesystem::path> FindMatches(const std::string& pattern);
    // A host file name as the program's narrow text: its Windows-1251 form, or, when it has
    // none (é, CJK, bytes that are no UTF-8), its bytes as they are, which the program's paths
    // find as well.
    static std::string NarrowName(const std::string& hostName);
};

} // namespace Vorn
