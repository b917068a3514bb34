#pragma once

#include <optional>
#include <string>

namespace Vorn
{

// The bytes of a texts file of the data folder (the path resolved as every data path is);
// none when it is missing or cannot be read as a data file (said in one line, see
// Platform::DataFileOpener, or put in problem for the caller's own line).
std::optional<std::string> ReadDataFile(const std::string& path, std::string* problem = nullptr);

} // namespace Vorn
