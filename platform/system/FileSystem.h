#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// File and folder operations on host paths (see PathResolver for turning the program's
// paths into host paths). None of them throws.
namespace Vorn::Platform
{

// Why the system takes no file at the path because of its length ("it is 100012 bytes long,
// more than the 4095 a path may have"), empty when its length is fine.
std::string PathLengthProblem(const std::filesystem::path& path);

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

// Every file the program writes follows one rule: no link is followed. A new file is created
// exclusively (O_CREAT|O_EXCL|O_NOFOLLOW); a plain file already in its place is replaced,
// never written into; a link, or anything else than a plain file, in its place is refused.
// A folder the program makes for its own files is refused in the same way when anything else
// than a real folder stands in its place.

// Creates the file for writing by the rule, in the open folder (or, for kWorkingFolder, at a
// path); the descriptor, or -1 with errno set (ELOOP for a link in the file's place). Makes
// only system calls and allocates nothing: safe in a fault handler.
inline constexpr int kWorkingFolder = -100;
int CreateFileNoFollow(int folder, const char* name, unsigned mode = 0666);
int CreateFileNoFollow(const char* path);

// Opens a file by the rule with an fopen mode: "w" modes create it as CreateFileNoFollow
// does; "r", "r+" and "a" modes open the plain file in place, never through a link, "a"
// modes making it when missing. Null when refused or failed.
std::FILE* OpenFileNoFollow(const std::filesystem::path& path, const char* mode);

// The mark between a file's name and the writer's process id in its temporary name.
inline constexpr const char* kTemporaryMark = ".tmp";

// At most maxBytes of a plain file from its start, never read through a link; empty when the
// file is missing, refused or unreadable.
std::string ReadFileNoFollow(const std::filesystem::path& path, size_t maxBytes);

// Writes the bytes under a temporary name ("<name>.tmp<process id>", made by the rule) in the
// open folder, with the mode, and renames it over the name, so a reader sees the old file or
// the new one whole; with durable the bytes reach the disk first. Refused when a link or
// anything else than a plain file stands at the name. False, with the reason in why and errno
// (ELOOP for a link at the name), when the file could not be written.
bool ReplaceFileIn(int folder, const std::string& name, std::string_view data, unsigned mode,
                   bool durable, std::string* why = nullptr);

// As ReplaceFileIn, but a symbolic link at the name is replaced itself, by the rename: the file
// it points to is neither written nor changed. For the files of the user's own stores, which a
// user may have moved elsewhere and linked.
bool ReplaceFileOrLinkIn(int folder, const std::string& name, std::string_view data, unsigned mode,
                         bool durable, std::string* why = nullptr);

// A folder the program owns: made when missing (its parent must exist); false, with the reason
// in why, when anything else than a real folder stands in its place (a link is never followed).
bool MakeOwnFolder(const std::filesystem::path& path, std::string* why = nullptr);

// Writes a file at a relative path below a folder, making the folders on the way. No link
// below the folder is followed: a link met on the way, or standing at the file's place, is
// refused; an existing file is replaced by rename (see ReplaceFileIn), never written into.
// False, with the reason in why, when the file could not be written.
bool WriteFileBelow(const std::filesystem::path& folder, const std::filesystem::path& relative,
                    std::string_view data, std::string* why = nullptr);

} // namespace Vorn::Platform
