#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A running file search: first the archived files whose keys match, then the real files.
struct PakFindHandle
{
    std::string pattern;                // normalised
    std::optional<std::string> lastKey; // of the last archive match
    bool searchingFolder = false;
    std::vector<std::filesystem::path> folderMatches;
    std::size_t nextFolderMatch = 0;
};
