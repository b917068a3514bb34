#pragma once

#include <cstddef>
#include <cstdio>

struct PakEntry;

// An open file: an archived entry with its read position, or an ordinary stream.
// Exactly one of entry and stream is set.
struct PakFileHandle
{
    const PakEntry* entry = nullptr;
    std::size_t position = 0; // within 0 .. entry->size
    std::FILE* stream = nullptr;
};
