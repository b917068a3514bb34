/*
 * Splits and joins path strings, and does the disk work behind the framework's path calls. The
 * string functions touch no disk. The others ask the shared PathResolver for a host path, give up
 * when there is none, and pass it on to the Platform functions. Those that create or delete then
 * call Invalidate on the resolver. The per-user data folder is one string behind its own mutex.
 */
#include "framework/core/Paths.h"

#include "platform/system/FileSystem.h"
#include "platform/system/PathResolver.h"

#include <mutex>

namespace Vorn
{

namespace
{

constexpr const char* kSeparators = "\\/";

bool IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

Platform::PathResolver& Resolver()
{
    return Platform::PathResolver::Shared();
}

void MakeFolder(const std::string& path)
{
    if (path.empty())
        return;
    if (const auto host = Resolver().ForCreate(path))
    {
        Platform::MakeFolder(*host);
        Resolver().Invalidate(host->parent_path());
    }
}

struct AppDataFolder
{
    std::mutex mutex;
    std::string path;
};

AppDataFolder& TheAppDataFolder()
{
    static AppDataFolder folder;
    return folder;
}

} // namespace

// A dot counts as the start of an extension just when it is in the last component: "a.b\file"
// gives "file", and "x.tar.gz" without its extension gives "x.tar".
std::string GetFileName(const std::string& path, bool withoutExtension)
{
    const size_t separator = path.find_last_of(kSeparators);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    if (withoutExtension)
    {
        const size_t dot = path.find_last_of('.');
        if (dot != std::string::npos && dot >= start)
            return path.substr(start, dot - start);
    }
    return path.substr(start);
}

std::string GetFileDir(const std::string& path, bool withSeparator)
{
    const size_t separator = path.find_last_of(kSeparators);
    if (separator == std::string::npos)
        return {};
    return path.substr(0, withSeparator ? separator + 1 : separator);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path)
{
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + '\\';
}

std::string ResolvePath(const std::string& relative, const std::string& base)
{
    // Returned before any separator is changed, so a mixed path stays mixed.
    if (relative.size() > 1 && relative[1] == ':')
        return relative;
    const bool backslash =
        relative.find('\\') != std::string::npos || base.find('\\') != std::string::npos;
    const char separator = backslash ? '\\' : '/';

    std::string folder = base;
    std::string drive;
    // The drive is set aside so that stepping up with ".." cannot remove it.
    if (folder.size() > 1 && folder[1] == ':')
    {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += separator;

    // Only the leading "." and ".." components are resolved against the folder.
    std::string rest = relative;
    // With base "C:\game\data" and "..\img\a.png", folder starts as "\game\data\". The ".." cuts
    // it to "\game\", then "img" is appended and the loop ends. Drive, folder and the remaining
    // "a.png" give "C:\game\img\a.png".
    while (!folder.empty())
    {
        const size_t end = rest.find_first_of(kSeparators);
        if (end == std::string::npos)
            break;
        const std::string component = rest.substr(0, end);
        rest.erase(0, end + 1);
        if (component == "..")
        {
            // The size test keeps size() - 2 from wrapping round on a folder of one character.
            const size_t previous = folder.size() < 2
                                        ? std::string::npos
                                        : folder.find_last_of(kSeparators, folder.size() - 2);
            const size_t start = previous == std::string::npos ? 0 : previous + 1;
            // A base that itself ends in ".." has no named folder to drop, so "..\" becomes
            // "..\..\".
            if (folder.substr(start, folder.size() - 1 - start) == "..")
                folder += std::string("..") + separator;
            else
                folder.erase(start);
            continue;
        }
        if (component == ".")
            continue;
        if (!component.empty())
            folder += component;
        folder += separator;
        break;
    }

    std::string result = drive + folder + rest;
    for (char& ch : result)
    {
        if (IsSeparator(ch))
            ch = separator;
    }
    return result;
}

bool PathExists(const std::string& path)
{
    return !Resolver().FindMatches(path).empty();
}

int64_t GetFileModifiedTime(const std::string& path)
{
    const auto matches = Resolver().FindMatches(path);
    return matches.empty() ? 0 : Platform::FileModifiedSeconds(matches.front());
}

void CreateDirectories(const std::string& path)
{
    // Parents come before children: "a\b\c" makes "a", "a\b" and then the whole path. A leading
    // separator gives an empty prefix, which MakeFolder skips.
    for (size_t end = path.find_first_of(kSeparators); end != std::string::npos;
         end = path.find_first_of(kSeparators, end + 1))
        MakeFolder(path.substr(0, end));
    MakeFolder(path);
}

bool CreateOwnFolder(const std::string& path, std::string* why)
{
    std::string folder = path;
    // Trailing separators would leave an empty last component; one character is kept so that a
    // bare separator is not emptied.
    while (folder.size() > 1 && IsSeparator(folder.back()))
        folder.pop_back();
    const size_t end = folder.find_last_of(kSeparators);
    // Just the parents are made here, leaving the last folder to MakeOwnFolder, which can refuse
    // what stands there.
    if (end != std::string::npos && end > 0)
        CreateDirectories(folder.substr(0, end));
    const auto host = Resolver().ForCreate(folder);
    if (!host)
    {
        if (why)
            *why = path + ": not a path the program may write";
        return false;
    }
    const bool made = Platform::MakeOwnFolder(*host, why);
    Resolver().Invalidate(host->parent_path());
    return made;
}

bool DeleteTree(const std::string& path)
{
    if (path.size() < 2)
        return false;
    const auto host = Resolver().Find(path);
    if (!host)
        return false;
    const bool removed = Platform::RemoveTree(*host);
    // Done after a failed removal as well, since part of the tree may be gone.
    Resolver().Invalidate();
    return removed;
}

void SetAppDataFolder(const std::string& path)
{
    AppDataFolder& folder = TheAppDataFolder();
    std::lock_guard lock(folder.mutex);
    folder.path = AddTrailingSlash(path);
}

std::string GetAppDataFolder()
{
    AppDataFolder& folder = TheAppDataFolder();
    // The returned string is copied while the lock is held.
    std::lock_guard lock(folder.mutex);
    return folder.path;
}

bool IsWindows9x()
{
    return false;
}

bool IsVistaOrLater()
{
    return true;
}

} // namespace Vorn
