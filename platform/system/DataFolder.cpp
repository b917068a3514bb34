/*
 * Decides on the folder while the path is still UTF-8 and converts it to Windows-1251 last, so a
 * relative or unset variable never reaches the conversion.
 */
#include "platform/system/DataFolder.h"

#include "platform/system/TextEncoding.h"
#include "platform/system/UserFolders.h"

#include <cstdlib>

namespace Vorn::Platform
{

std::string UserDataFolder(std::string_view product)
{
    const std::string home = UserFolders::Home();
    return UserDataFolderFrom(std::getenv("XDG_DATA_HOME"), home.c_str(), product);
}

std::string UserDataFolderFrom(const char* xdgDataHome, const char* home, std::string_view product)
{
    std::string base;
    // Trailing slashes are cut from home: "/home/u//" gives "/home/u/.local/share", and for "/"
    // npos + 1 wraps to 0, which leaves "/.local/share".
    if (xdgDataHome && xdgDataHome[0] == '/')
        base = xdgDataHome;
    else if (home && home[0] == '/')
        base =
            std::string(home, std::string_view(home).find_last_not_of('/') + 1) + "/.local/share";
    else
        return {};
    if (base.back() != '/')
        base += '/';

    bool lossless = false;
    std::string folder = Utf8ToCp1251(base, &lossless);
    if (!lossless)
        return {};
    return folder + std::string(product) + "/";
}

} // namespace Vorn::Platform
