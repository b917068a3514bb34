#pragma once

#include <filesystem>
#include <string_view>

namespace Vorn::Platform
{

// Replaces the file with bytes so that a crash or kill at any moment leaves either the old
// file or the new one whole: the bytes go to a temporary file beside it, which is flushed to
// disk and renamed over the old file. No link is followed (see ReplaceFileIn). False (old file
// untouched) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writers of the file left when they were killed in the
// middle of a write: those of processes that no longer run.
void RemoveStaleTemporaries(const std::filesystem::path& path);

} // namespace Vorn::Platform
