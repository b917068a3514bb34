#pragma once

#include <filesystem>
#include <string_view>

namespace Vorn::Platform
{

// Replaces the file with bytes so that a crash or kill at any moment leaves either the old
// file or the new one whole: the bytes go to a temporary file beside it, which is flushed to
// disk and renamed over the old file. False (old file untouched) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace Vorn::Platform
