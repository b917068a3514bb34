#pragma once

#include <cstdint>
#include <string>

// The framework's path functions. Paths are narrow strings in which "\" and "/" both
// separate folders; the functions that add a separator add "\". The disk functions look
// paths up through the program's path resolver (platform/system/PathResolver.h) and never
// consult the archive.
namespace Vorn
{

// The part after the last separator (the whole path when there is none); without the
// extension, the part up to the last "." after that separator.
std::string GetFileName(const std::string& path, bool withoutExtension = false);

// The part before the last separator, with it when withSeparator is set; empty when
// there is no separator.
std::string GetFileDir(const std::string& path, bool withSeparator = false);

// Removes one trailing separator, if there is one.
std::string RemoveTrailingSlash(const std::string& path);

// Appends "\" unless the path is empty or already ends with a separator.
std::string AddTrailingSlash(const std::string& path);

// Joins a relative path to a base folder, resolving the leading "." and ".." components of
// the relative path against the base; a path with a drive ("C:...") is returned as it is.
// The result uses one kind of separator: "\" when either input has one, else "/".
std::string ResolvePath(const std::string& relative, const std::string& base);

// Whether a file or folder exists; "*" and "?" in the last component match any run of
// characters and any one character.
bool PathExists(const std::string& path);

// Last write time of the path (of the first match when it has wildcards) in seconds since
// 1 January 1970 UTC; 0 when nothing is found.
int64_t GetFileModifiedTime(const std::string& path);

// Creates every folder along the path (each prefix ending before a separator, then the
// whole path); failures, such as existing folders, are ignored.
void CreateDirectories(const std::string& path);

// Creates the folders along the path as CreateDirectories does, the last one as a folder the
// program owns (see Platform::MakeOwnFolder): false, with the reason in why, when a link or
// anything else than a real folder stands in its place.
bool CreateOwnFolder(const std::string& path, std::string* why = nullptr);

// Deletes a folder with everything in it; true only when everything was removed. Paths
// shorter than two characters are refused. Symbolic links are removed, never followed.
bool DeleteTree(const std::string& path);

// The per-user data folder: empty until set; a path that is set gets a trailing "\"
// unless it is empty or already ends with a separator.
void SetAppDataFolder(const std::string& path);
std::string GetAppDataFolder();

// Operating-system probes, kept for their callers: this system is never of the Windows 9x
// family and is as recent as Windows Vista or later.
bool IsWindows9x();
bool IsVistaOrLater();

} // namespace Vorn
