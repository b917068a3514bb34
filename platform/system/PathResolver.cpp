/*
 * Turns narrow paths into host paths by matching one component after another against cached folder
 * listings. Split checks the path and makes a Walk, whose host and matched count move forward
 * together; MatchListed advances it from the cache alone, and Match goes on from the same place,
 * reading folders from disk as needed. Find, WhyNotFound, FindFirst, ForCreate and FindMatches are
 * all built on these steps. The listings are shared between threads under mutex_, which GetListing
 * expects its caller to hold already.
 */
#include "platform/system/PathResolver.h"

#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <chrono>

namespace fs = std::filesystem;

namespace Vorn::Platform
{

namespace
{

bool IsPathSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

bool HasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

bool IsContinuationByte(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

// Glob match of folded UTF-8 names: "*" any run, "?" one character.
bool WildcardMatch(std::string_view name, std::string_view pattern)
{
    // On a mismatch the match goes back to the last "*" and lets it take one byte more. For name
    // "abab" and pattern "*ab", the first "ab" uses up the pattern too early; the star then takes
    // "a", then "ab", and the second "ab" matches to the end.
    size_t n = 0;
    size_t p = 0;
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == '*')
        {
            starPattern = p++;
            starName = n;
        }
        else if (p < pattern.size() && pattern[p] == '?')
        {
            ++p;
            ++n;
            // A character may be several UTF-8 bytes, and "?" has to take them all.
            while (n < name.size() && IsContinuationByte(name[n]))
                ++n;
        }
        else if (p < pattern.size() && pattern[p] == name[n])
        {
            ++p;
            ++n;
        }
        else if (starPattern != std::string_view::npos)
        {
            p = starPattern + 1;
            n = ++starName;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

PathResolver::PathResolver(fs::path root, size_t maxListed) : maxListed_(maxListed)
{
    std::error_code error;
    fs::path absolute = fs::absolute(root, error);
    // Made absolute once, so a later change of the working directory does not move the root. If
    // that fails, the root is used as given.
    root_ = (error ? root : absolute).lexically_normal();
}

PathResolver& PathResolver::Shared()
{
    // Built on first use, and without a root, so its relative paths follow the working directory.
    static PathResolver resolver;
    return resolver;
}

std::string PathResolver::FoldName(std::string_view name)
{
    // Folds in place, since each letter handled keeps its length: one byte for ASCII, two for the
    // others. Characters outside the ranges below pass through unchanged.
    std::string folded(name);
    for (size_t i = 0; i < folded.size(); ++i)
    {
        auto byte = static_cast<unsigned char>(folded[i]);
        if (byte >= 'A' && byte <= 'Z')
        {
            folded[i] = char(byte + 32);
            continue;
        }
        if (i + 1 >= folded.size())
            break;
        auto next = static_cast<unsigned char>(folded[i + 1]);
        // 0x97 is the multiplication sign, which lies among the capitals but has no lower case.
        if (byte == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97)
        {
            folded[i + 1] = char(next + 0x20); // U+00C0-U+00DE
        }
        else if (byte == 0xD0 && next >= 0x90 && next <= 0x9F)
        {
            folded[i + 1] = char(next + 0x20); // U+0410-U+041F
        }
        else if (byte == 0xD0 && next >= 0xA0 && next <= 0xAF)
        {
            // The lower case of these letters lies under the next lead byte: D0 A0 becomes D1 80.
            folded[i] = char(0xD1); // U+0420-U+042F
            folded[i + 1] = char(next - 0x20);
        }
        else if (byte == 0xD0 && next >= 0x80 && next <= 0x8F)
        {
            // Here too the lead byte changes, but the second byte goes up: D0 81 becomes D1 91.
            folded[i] = char(0xD1); // U+0400-U+040F
            folded[i + 1] = char(next + 0x10);
        }
        else
        {
            continue;
        }
        ++i;
    }
    return folded;
}

std::optional<PathResolver::Components> PathResolver::SplitComponents(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    // Any path with a colon as its second character counts as one with a drive.
    if (path.size() > 1 && path[1] == ':')
        return std::nullopt;

    Components parts;
    parts.absolute = IsPathSeparator(path[0]);
    size_t start = 0;
    // A path ending in a separator gives one last empty component, which is skipped below.
    while (start <= path.size())
    {
        size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        const std::string_view component = path.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".")
            continue;
        // A ".." takes back a name if there is one and otherwise counts as a climb. "a/../b" gives
        // just "b" and stays confined; "a/../../b" gives "b" with one climb and does not.
        if (component == "..")
        {
            if (!parts.names.empty())
                parts.names.pop_back();
            else
                ++parts.climbs;
            continue;
        }
        parts.names.emplace_back(component);
    }
    return parts;
}

bool PathResolver::IsDataPath(std::string_view path)
{
    const auto parts = SplitComponents(path);
    return parts && parts->Confined();
}

std::optional<PathResolver::Walk> PathResolver::Split(std::string_view path, PathSource source,
                                                      const fs::path* workingDirectory) const
{
    auto parts = SplitComponents(path);
    // For data this is where absolute paths and climbs are refused, before any folder is looked
    // at.
    if (!parts || (source == PathSource::Data && !parts->Confined()))
        return std::nullopt;

    Walk walk;
    if (parts->absolute)
    {
        walk.host = "/";
    }
    else if (root_)
    {
        walk.host = *root_;
    }
    else if (workingDirectory)
    {
        walk.host = *workingDirectory;
    }
    else
    {
        std::error_code error;
        walk.host = fs::current_path(error);
        if (error)
            return std::nullopt;
    }
    // Climbing works on the path's text, not on the disk, and the parent of "/" is "/" itself, so
    // surplus climbs stop there.
    for (size_t i = 0; i < parts->climbs; ++i)
        walk.host = walk.host.parent_path();
    for (const std::string& name : parts->names)
    {
        // The two lists run in parallel: the same index gives a component as UTF-8 and as the
        // bytes received. Whoever shortens one must shorten the other.
        walk.components.push_back(Cp1251ToUtf8(name));
        walk.given.push_back(name);
    }
    return walk;
}

void PathResolver::Match(Walk& walk)
{
    // On a miss, host stays at the deepest folder found and matched is the index of the missing
    // name; callers read both to tell how far the path exists.
    while (walk.matched < walk.components.size())
    {
        const auto name =
            Lookup(walk.host, walk.components[walk.matched], walk.given[walk.matched]);
        if (!name)
            return;
        walk.host /= *name;
        ++walk.matched;
    }
}

// The pointer returned stays good only while mutex_ is held and until this folder is listed again
// or forgotten. Null means the folder could not be read, and then nothing is cached for it.
const PathResolver::Listing* PathResolver::GetListing(const fs::path& folder, bool refresh)
{
    const std::string key = folder.native();
    if (!refresh)
    {
        const auto found = listings_.find(key);
        if (found != listings_.end())
            return &found->second;
    }
    // Dropped before reading, so a folder that can no longer be read leaves no old listing behind,
    // and because emplace below would not replace an existing one.
    listings_.erase(key);

    std::error_code error;
    Listing listing;
    // Both times are taken before the entries are read, so a change made during the reading shows
    // up later as a newer folder time.
    listing.listedAt = fs::file_time_type::clock::now();
    listing.modified = fs::last_write_time(folder, error);
    if (error)
        return nullptr;
    fs::directory_iterator entries(folder, error);
    if (error)
        return nullptr;
    for (const auto& entry : entries)
    {
        if (listing.names.size() == maxListed_)
        {
            listing.full = true;
            // The empty listing is still cached with its full mark, which spares reading the huge
            // folder again at each lookup.
            listing.names.clear();
            WarningOutput::WriteOncePerFile(folder.string(),
                                            "more than " + std::to_string(maxListed_) +
                                                " entries; a name in it is found only as written");
            break;
        }
        listing.names.push_back(entry.path().filename().native());
    }
    // Search needs the order for its binary search. It also settles which name wins when several
    // fold alike: emplace keeps the first, so of "A.png" and "a.png" the folded lookup gives
    // "A.png".
    std::sort(listing.names.begin(), listing.names.end());
    for (const auto& name : listing.names)
        listing.byFolded.emplace(FoldName(name), name);
    return &listings_.emplace(key, std::move(listing)).first->second;
}

std::optional<std::string> PathResolver::Search(const Listing& listing, const std::string& name,
                                                const std::string& given)
{
    if (std::binary_search(listing.names.begin(), listing.names.end(), name))
        return name;
    const auto found = listing.byFolded.find(FoldName(name));
    if (found != listing.byFolded.end())
        return found->second;
    if (given != name && std::binary_search(listing.names.begin(), listing.names.end(), given))
        return given;
    return std::nullopt;
}

bool PathResolver::ListingCurrent(const fs::path& folder, const Listing& listing)
{
    // Adding, removing or renaming an entry changes the folder's time. File times are
    // coarse, so a folder that was changing while it was listed counts as changed.
    std::error_code error;
    // A folder changed at second 10 and listed at second 11 does not count as current even if its
    // time is the same; listed at second 13, it does.
    const auto modified = fs::last_write_time(folder, error);
    return !error && modified == listing.modified &&
           listing.modified + std::chrono::seconds(2) < listing.listedAt;
}

std::optional<std::string> PathResolver::Lookup(const fs::path& folder, const std::string& name,
                                                const std::string& given)
{
    std::lock_guard lock(mutex_);
    const Listing* listing = GetListing(folder, false);
    if (!listing || listing->full)
    {
        // A folder that cannot be listed can still be passed through by exact name.
        for (const std::string* exact : {&name, &given})
        {
            std::error_code error;
            if (fs::exists(fs::symlink_status(folder / *exact, error)))
                return *exact;
        }
        return std::nullopt;
    }
    if (auto found = Search(*listing, name, given))
        return found;
    // A miss: the folder may have changed since it was listed.
    if (ListingCurrent(folder, *listing))
        return std::nullopt;
    // The refresh erases the listing held so far, so the old pointer must not be used past this
    // call.
    listing = GetListing(folder, true);
    if (!listing)
        return std::nullopt;
    return Search(*listing, name, given);
}

bool PathResolver::ListedAndCurrent(const fs::path& folder)
{
    // True means that a name missing from the listing is missing on disk too, so no new listing is
    // needed.
    std::lock_guard lock(mutex_);
    const auto listing = listings_.find(folder.native());
    return listing != listings_.end() && !listing->second.full &&
           ListingCurrent(folder, listing->second);
}

PathResolver::Stop PathResolver::MatchListed(Walk& walk)
{
    std::lock_guard lock(mutex_);
    while (walk.matched < walk.components.size())
    {
        // The key is the host path's text, so each step needs the listing of exactly the folder
        // reached so far.
        const auto listing = listings_.find(walk.host.native());
        if (listing == listings_.end() || listing->second.full)
            return Stop::Unlisted;
        const auto name =
            Search(listing->second, walk.components[walk.matched], walk.given[walk.matched]);
        if (!name)
            return Stop::Missing;
        walk.host /= *name;
        ++walk.matched;
    }
    return Stop::Matched;
}

std::optional<fs::path> PathResolver::Find(std::string_view path, PathSource source)
{
    auto walk = Split(path, source);
    if (!walk)
        return std::nullopt;

    // Folders listed before answer without touching the disk; a name one of them lacks is
    // checked against the folder on disk below. A walk into folders not listed yet tries the
    // path as written first, which lists nothing.
    const Stop stop = MatchListed(*walk);
    if (stop == Stop::Matched)
        return walk->host;
    // After Missing this try is left out, and Match goes straight to the folder that lacked the
    // name.
    if (stop == Stop::Unlisted)
    {
        fs::path exact = walk->host;
        for (size_t i = walk->matched; i < walk->components.size(); ++i)
            exact /= walk->components[i];
        std::error_code error;
        if (fs::exists(exact, error))
            return exact;
    }

    // Goes on from where the cached listings stopped; the components matched above are not looked
    // up again.
    Match(*walk);
    if (walk->matched < walk->components.size())
        return std::nullopt;
    return walk->host;
}

std::string PathResolver::WhyNotFound(std::string_view path, PathSource source)
{
    auto walk = Split(path, source);
    // A data path that still splits was refused for where it leads: "../x" gets the first text,
    // "C:x" the second.
    if (!walk)
        return source == PathSource::Data && SplitComponents(path)
                   ? "the path leads out of the data folder"
                   : "the path names no file";
    Match(*walk);
    if (walk->matched == walk->components.size())
        return {};
    std::error_code error;
    const fs::path root = root_ ? *root_ : fs::current_path(error);
    const auto shown = [&](const fs::path& folder)
    {
        // From root "/data", the folder "/data/a/b" is shown as "a/b", while "/tmp" would become
        // "../tmp" and is shown in full.
        const fs::path relative = folder.lexically_relative(root);
        return relative.empty() || *relative.begin() == ".." ? folder.string() : relative.string();
    };
    // What was matched last may be a file: for "a.png/b" with a file "a.png", this reports that
    // there is no such folder.
    if (!fs::is_directory(walk->host, error))
        return "there is no folder " + shown(walk->host);
    fs::directory_iterator listing(walk->host, error);
    if (error)
        return "the folder " + shown(walk->host) + " cannot be opened: " + error.message();
    // More than one component is left, so the missing one had to be a folder; otherwise only the
    // last name is missing.
    if (walk->matched + 1 < walk->components.size())
        return "there is no folder " + shown(walk->host / walk->components[walk->matched]);
    return kNoSuchFile;
}

size_t PathResolver::FindFirst(const std::vector<std::string>& paths, PathSource source)
{
    std::optional<fs::path> workingDirectory;
    std::vector<fs::path> unchanged; // folders checked against the disk in this call
    for (size_t i = 0; i < paths.size(); ++i)
    {
        // Read once for all paths, so that they start at the same folder; after a failure it is
        // tried again for the next path.
        if (!root_ && !workingDirectory)
        {
            std::error_code error;
            workingDirectory = fs::current_path(error);
            if (error)
                workingDirectory.reset();
        }
        auto walk = Split(paths[i], source, workingDirectory ? &*workingDirectory : nullptr);
        if (!walk)
            continue;
        const Stop stop = MatchListed(*walk);
        if (stop == Stop::Matched)
            return i;
        // Only when the last name alone is missing does a single folder decide the miss. If a
        // folder further up is missing, Find has to look.
        const bool lastMissing =
            stop == Stop::Missing && walk->matched + 1 == walk->components.size();
        // For "x.png" and "x.jpg" in one listed folder, the first miss checks the folder's time on
        // disk and the second is settled here without the disk.
        if (lastMissing &&
            std::find(unchanged.begin(), unchanged.end(), walk->host) != unchanged.end())
            continue;
        if (lastMissing && ListedAndCurrent(walk->host))
        {
            unchanged.push_back(walk->host);
            continue;
        }
        // Reached for folders not listed yet or perhaps changed since.
        if (Find(paths[i], source))
            return i;
    }
    return paths.size();
}

std::optional<fs::path> PathResolver::ForCreate(std::string_view path, PathSource source)
{
    auto walk = Split(path, source);
    if (!walk)
        return std::nullopt;
    Match(*walk);
    // The file exists, so its spelling on disk is kept and writing replaces it instead of adding a
    // second one in another letter case.
    if (walk->matched == walk->components.size())
        return walk->host;

    Invalidate(walk->host);
    fs::path host = walk->host;
    // With only "Images" on disk, "images/New/a.png" becomes "Images/New/a.png" below the root.
    // The folders are only named here, not created.
    for (size_t i = walk->matched; i < walk->components.size(); ++i)
        host /= walk->components[i];
    return host;
}

bool PathResolver::NameMatches(std::string_view utf8Name, std::string_view utf8Pattern)
{
    return WildcardMatch(FoldName(utf8Name), FoldName(utf8Pattern));
}

std::vector<fs::path> PathResolver::FindMatches(std::string_view pattern, PathSource source)
{
    std::vector<fs::path> matches;
    auto walk = Split(pattern, source);
    if (!walk)
        return matches;
    // Only the last component can hold a wildcard; in earlier ones "*" and "?" are ordinary
    // characters. Without one this is a plain Find with at most one result.
    if (walk->components.empty() || !HasWildcard(walk->components.back()))
    {
        if (auto found = Find(pattern, source))
            matches.push_back(*found);
        return matches;
    }

    const std::string wildcard = FoldName(walk->components.back());
    walk->components.pop_back();
    walk->given.pop_back();
    // Must run before the lock below is taken: Match locks mutex_ for each lookup, and a
    // std::mutex cannot be locked twice by one thread.
    Match(*walk);
    if (walk->matched < walk->components.size())
        return matches;

    std::lock_guard lock(mutex_);
    // Listed afresh each time, so new files are seen. A folder over the bound holds no names and
    // gives no matches.
    if (const Listing* listing = GetListing(walk->host, true))
    {
        for (const auto& name : listing->names)
        {
            if (WildcardMatch(FoldName(name), wildcard))
                matches.push_back(walk->host / name);
        }
    }
    return matches;
}

void PathResolver::Invalidate()
{
    std::lock_guard lock(mutex_);
    listings_.clear();
}

void PathResolver::Invalidate(const fs::path& folder)
{
    std::lock_guard lock(mutex_);
    // The folder must be spelled as the walk built it, since the key is plain text: a relative
    // spelling does not reach a listing kept under the absolute one.
    listings_.erase(folder.native());
}

} // namespace Vorn::Platform
