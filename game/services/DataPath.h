#pragma once

#include <string>

namespace Vorn
{

// Whether a path named by data (or by the profile file) stays inside the data folder: not
// absolute, no drive, no ".." above the folder. Such paths alone are opened.
bool IsDataPath(const std::string& path);

} // namespace Vorn
