#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorn::Platform
{

// Where a path came from. Program paths may be absolute and may climb with "..";
// paths read from data files are confined to the data root.
enum class PathSource
{
    Program,
    Data,
};

// The one place that turns the program's narrow paths into host paths. Every file the
// program opens is looked up here.
//
// A narrow path is Windows-1251 text; "\" and "/" both separate components, empty and "."
// components are skipped and ".." removes the component before it. A relative path starts
// at the root (the working directory unless one is given). A path starting with a
// separator is absolute; one starting with a drive ("C:") is never found.
//
// Each component is looked up in its folder's listing, exact name first, else with letter
// case folded (ASCII, Latin-1 and Cyrillic letters), else as the bytes it is: a name the file
// system gave that has no Windows-1251 form (é, CJK, bytes that are no UTF-8) is handed on as it
// came (see LooseFile::NarrowName) and found so. Listings are cached; a failed lookup
// lists a folder again when it changed on disk, ForCreate forgets the listing it writes
// into, and Invalidate forgets listings explicitly. A folder of more entries than a listing
// takes is not listed (said in one line): names in it are found only as written.
//
// PathSource::Data refuses absolute paths, drives and any ".." that would leave the root.
//
//   auto host = PathResolver::Shared().Find("Images\\UI/Button.PNG", PathSource::Data);
//   if (host) std::ifstream in(*host, std::ios::binary);
//
// All members are thread-safe.
class PathResolver
{
public:
    // Relative paths start at the working directory of the moment.
    PathResolver() = default;
    // The most entries a folder's listing takes.
    static constexpr size_t kMaxListed = 100000;

    // Relative paths start at root; a listing takes at most maxListed entries.
    explicit PathResolver(std::filesystem::path root, size_t maxListed = kMaxListed);

    // The resolver the program uses for every file.
    static PathResolver& Shared();

    // The existing file or folder the path names; nullopt when a component is missing or
    // the path is refused.
    std::optional<std::filesystem::path> Find(std::string_view path,
                                              PathSource source = PathSource::Program);

    // What WhyNotFound says when only the last name is missing.
    static constexpr const char* kNoSuchFile = "there is no file of that name";
    // Why Find finds nothing at the path, for a line: kNoSuchFile, "there is no folder
    // images/levels/x" or "the folder images/interface cannot be opened: Permission denied"
    // (folders shown from the root when they lie below it), or that the path leads out of the
    // data folder; empty when Find finds it.
    std::string WhyNotFound(std::string_view path, PathSource source = PathSource::Program);

    // The index of the first path that Find would find, or paths.size() when none is found.
    // Each listed folder that lacks a name is checked against the disk once per call, which
    // makes probing several names in one folder cheap.
    size_t FindFirst(const std::vector<std::string>& paths,
                     PathSource source = PathSource::Program);

    // Host path for creating or writing: existing components are matched as Find does,
    // the first missing one and everything after it are kept as written. nullopt only when
    // the path is refused (an empty path, a drive, or outside the root for data).
    std::optional<std::filesystem::path> ForCreate(std::string_view path,
                                                   PathSource source = PathSource::Program);

    // The entries of an existing folder whose names match the last component, where "*"
    // matches any run of characters and "?" any one, letter case folded; sorted by name.
    std::vector<std::filesystem::path> FindMatches(std::string_view pattern,
                                                   PathSource source = PathSource::Program);

    // Forget every cached listing, or the listing of one host folder.
    void Invalidate();
    void Invalidate(const std::filesystem::path& folder);

    // Letter case folding used for file names (UTF-8 in, UTF-8 out).
    static std::string FoldName(std::string_view utf8Name);
    // Whether a file name matches a pattern as FindMatches matches them (UTF-8).
    static bool NameMatches(std::string_view utf8Name, std::string_view utf8Pattern);

    // Whether PathSource::Data accepts the path, whatever exists on disk.
    static bool IsDataPath(std::string_view path);

private:
    struct Listing
    {
        std::filesystem::file_time_type modified; // of the folder when listed
        std::filesystem::file_time_type listedAt;
        std::vector<std::string> names;                        // sorted
        std::unordered_map<std::string, std::string> byFolded; // folded -> first name
        bool full = false; // more entries than a listing takes: none are held
    };

    // A path's components with empty and "." ones skipped and ".." applied; climbs counts
    // the ".." that go above the start.
    struct Components
    {
        bool absolute = false;
        size_t climbs = 0;
        std::vector<std::string> names;

        bool Confined() const { return !absolute && climbs == 0; }
    };

    struct Walk
    {
        std::filesystem::path host; // what was matched
        size_t matched = 0;         // components matched on disk
        std::vector<std::string> components;
        std::vector<std::string> given; // each component's bytes as the path gave them
    };

    // Nullopt for an empty path, a NUL or a drive.
    static std::optional<Components> SplitComponents(std::string_view path);
    // workingDirectory, when given, stands for the working directory of the moment.
    std::optional<Walk> Split(std::string_view path, PathSource source,
                              const std::filesystem::path* workingDirectory = nullptr) const;
    // Where matching with the listings already held stops, without touching the disk.
    enum class Stop
    {
        Matched,
        Missing,  // the walk's folder is listed and lacks the next name
        Unlisted, // the walk's folder is not listed yet
    };
    Stop MatchListed(Walk& walk);
    void Match(Walk& walk);
    std::optional<std::string> Lookup(const std::filesystem::path& folder, const std::string& name,
                                      const std::string& given);
    static std::optional<std::string> Search(const Listing& listing, const std::string& name,
                                             const std::string& given);
    // Whether the folder is unchanged on disk since it was listed.
    static bool ListingCurrent(const std::filesystem::path& folder, const Listing& listing);
    bool ListedAndCurrent(const std::filesystem::path& folder);
    const Listing* GetListing(const std::filesystem::path& folder, bool refresh);

    std::optional<std::filesystem::path> root_;
    size_t maxListed_ = kMaxListed;
    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

} // namespace Vorn::Platform
