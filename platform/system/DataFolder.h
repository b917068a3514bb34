#pragma once

#include <string>
#include <string_view>

namespace Vorn::Platform
{

// The per-user data folder of a product: $XDG_DATA_HOME (when set to an absolute path),
// else <home>/.local/share (the home folder as UserFolders::Home finds it), then the product
// name and "/". The result is narrow
// (Windows-1251) like every path of the program; it is empty when there is no home folder
// or when the folder's name cannot be written in Windows-1251.
std::string UserDataFolder(std::string_view product);

// The same from given variable values (null when unset).
std::string UserDataFolderFrom(const char* xdgDataHome, const char* home, std::string_view product);

} // namespace Vorn::Platform
