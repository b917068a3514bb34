#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Vorn::Platform
{

// Lists folders of the data within bounds: a walk enters each folder once however many links
// lead to it (a link back up ends nowhere), and no walk or listing takes more than a bound of
// entries (kMaxEntries unless given).
class FolderWalk
{
public:
    // Some hundred times the entries of the game's own picture folders.
    static constexpr size_t kMaxEntries = 100000;

    struct Entry
    {
        std::string name;     // as on disk (UTF-8)
        std::string relative; // from the walk's start, names joined by "/"
        bool folder = false;  // a folder, or a link to one
    };

    // Called for each entry, depth first, the entries of a folder in name order; for a folder,
    // true enters it.
    using Visit = std::function<bool(const Entry& entry)>;
    // Asked before each entry; true ends the walk.
    using Stopped = std::function<bool()>;

    enum class Result
    {
        Done,
        Stopped,
        Full, // more than maxEntries entries: the walk ended there
    };

    static Result Walk(const std::filesystem::path& start, const Visit& visit,
                       const Stopped& stopped = {}, size_t maxEntries = kMaxEntries);

    // The entries of one folder in name order; false when it holds more than maxEntries, of
    // which the first maxEntries met are kept.
    static bool List(const std::filesystem::path& folder, size_t maxEntries,
                     std::vector<Entry>& entries);
};

} // namespace Vorn::Platform
