#pragma once

#include <string>

namespace Vorn::Platform
{

// Where the user's files go, by the XDG rules. Every folder here is an absolute UTF-8 path
// without a trailing "/", or empty when it cannot be known.
class UserFolders
{
public:
    // $HOME when it is an absolute path, else the home folder of the user database.
    static std::string Home();
    // $XDG_CONFIG_HOME when absolute, else Home() + "/.config".
    static std::string ConfigHome();
    // $XDG_DATA_HOME when absolute, else Home() + "/.local/share".
    static std::string DataHome();

    // A folder of this user alone in the temporary folder ($TMPDIR, else /tmp), which others
    // can write to: "<temporary>/<name>-<user id>", made with mode 0700 when missing. Empty,
    // with the reason in why, when it cannot be made or when what is there is not a real
    // folder (a link is never followed) owned by the user and closed to others.
    static std::string PrivateFolder(const std::string& name, std::string* why = nullptr);
};

} // namespace Vorn::Platform
