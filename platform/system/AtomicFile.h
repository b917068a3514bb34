#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Vorn::Platform
{

// Replaces the file with bytes so that a crash or kill at any moment leaves either the old
// file or the new one whole: the bytes go to a temporary file beside it, which is flushed to
// disk and renamed over the old file. No link is followed: a link in the file's place is
// replaced itself, the file it points to left as it was (see ReplaceFileOrLinkIn). False (old
// file untouched), with the reason in why, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* why = nullptr);

// The same for a file that only the program writes (a demo): refused when a link or anything
// else than a plain file stands at the name.
bool WriteOwnFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            std::string* why = nullptr);

// Removes the temporary files that writers of the file left when they were killed in the
// middle of a write: those of processes that no longer run.
void RemoveStaleTemporaries(const std::filesystem::path& path);

} // namespace Vorn::Platform
