#pragma once

#include <string>

namespace Vorn::Platform
{

// Opens web addresses in the user's browser. Only http and https addresses are
// accepted; they are handed to xdg-open as one argument, without a shell.
class ShellOpen
{
public:
    static bool IsWebAddress(const std::string& url);
    static bool OpenUrl(const std::string& url);
};

} // namespace Vorn::Platform
