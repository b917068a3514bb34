#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// File and folder operations on host paths (see PathResolver for turning the program's
// paths into host paths). None of them throws.
namespace Vorn::Platform
{

// Whether a file or folder exists at the path (a symbolic link counts as itself).
bool PathExistsOnDisk(const std::filesystem::path& path);

// Last write time in whole seconds since 1 January 1970 UTC (truncated toward zero);
// 0 when the path does not exist.
int64_t FileModifiedSeconds(const std::filesystem::path& path);

// The running program's own file; empty when it cannot be found.
std::filesystem::path ProgramFile();

// Creates one folder; false when it could not be made (for instance because it exists).
bool MakeFolder(const std::filesystem::path& path);

// Removes a folder and everything in it, going on after failures; true only when
// everything was removed. Symbolic links are removed themselves and never followed, the
// folder itself included. Anything else than a folder or a link is refused (false).
bool RemoveTree(const std::filesystem::path& folder);

// Writes a file at a relative path below a folder, making the folders on the way. No link
// below the folder is followed: a link met on the way, or standing at the file's place, is
// refused; an existing file is replaced, never written into. False, with the reason in why,
// when the file could not be written.
bool WriteFileBelow(const std::filesystem::path& folder, const std::filesystem::path& relative,
                    std::string_view data, std::string* why = nullptr);

} // namespace Vorn::Platform
