#pragma once

#include <cstdint>
#include <string>

constexpr std::uint32_t kFindAttributeHidden = 0x02;
constexpr std::uint32_t kFindAttributeFolder = 0x10;
constexpr std::uint32_t kFindAttributeNormal = 0x80;

// One match of a file search: an archived file or an entry of a real folder.
struct PakFindData
{
    std::uint32_t attributes = 0;     // 0 for archived files
    std::uint64_t creationTime = 0;   // FILETIME
    std::uint64_t lastAccessTime = 0; // FILETIME
    std::uint64_t lastWriteTime = 0;  // FILETIME
    std::uint32_t sizeHigh = 0;
    std::uint32_t sizeLow = 0;
    std::string fileName; // without its folder
};
