#pragma once

#include <optional>
#include <string>

namespace Vorn
{

// The bytes of a file of the data folder (the path resolved as every data path is); none
// when it cannot be read.
std::optional<std::string> ReadDataFile(const std::string& path);

} // namespace Vorn
