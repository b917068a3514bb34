#include "platform/crash/ReporterLauncher.h"

#include "platform/crash/ModuleLookup.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

extern char** environ;

namespace Vorn::Platform
{

namespace
{

[[noreturn]] void StartInChild(int noticeEnd, const char* const* arguments)
{
    if (noticeEnd == ReporterLauncher::kNoticeDescriptor)
        fcntl(noticeEnd, F_SETFD, 0);
    else if (dup2(noticeEnd, ReporterLauncher::kNoticeDescriptor) < 0)
        _exit(127);
    close_range(ReporterLauncher::kNoticeDescriptor + 1, ~0u, 0);
    // The fault handler runs with the fault signals blocked; the new program must not.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(ModuleLookup::ProgramPath(), const_cast<char* const*>(arguments), environ);
    _exit(127);
}

} // namespace

int ReporterLauncher::Launch(const char* const* arguments)
{
    int ends[2];
    if (ModuleLookup::ProgramPath()[0] == '\0' || pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = _Fork();
    if (child == 0)
        StartInChild(ends[1], arguments);
    close(ends[1]);
    if (child < 0)
    {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

void ReporterLauncher::WaitForNotice(int descriptor, int timeoutMs)
{
    if (descriptor < 0)
        return;
    pollfd entry = {descriptor, POLLIN, 0};
    while (poll(&entry, 1, timeoutMs) < 0 && errno == EINTR)
    {
    }
    close(descriptor);
}

void ReporterLauncher::GiveNotice(int descriptor)
{
    const char notice = 1;
    while (write(descriptor, &notice, 1) < 0 && errno == EINTR)
    {
    }
    close(descriptor);
}

} // namespace Vorn::Platform
