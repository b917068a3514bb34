#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PakCollection;

// One archived file: where its scrambled bytes lie in the mapped archive.
struct PakEntry
{
    const PakCollection* collection = nullptr;
    std::string name;           // as stored, in its stored case
    std::uint64_t fileTime = 0; // FILETIME: 100 ns intervals since 1601-01-01 UTC
    std::size_t start = 0;      // offset of the first data byte within the archive file
    std::size_t size = 0;
};
