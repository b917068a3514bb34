/*
 * Checks an address by its prefix and characters, then starts a child process for it and returns
 * without waiting.
 */
#include "platform/window/ShellOpen.h"

#include <algorithm>
#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Vorn::Platform
{

bool ShellOpen::IsWebAddress(const std::string& url)
{
    auto startsWith = [&](const std::string& prefix)
    {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b)
                          { return a == std::tolower(static_cast<unsigned char>(b)); });
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

bool ShellOpen::OpenUrl(const std::string& url)
{
    if (!IsWebAddress(url))
        return false;
    // argv takes writable char pointers, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // An unreaped child would stay a zombie. Its exit status is dropped, so true means only that
    // it was started.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace Vorn::Platform
