#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace VornTest
{

// Makes this process obey file modes as a user's does: run as root, it gives up passing over
// them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that a mode-000 folder cannot be opened. For
// a process of a test's own; false when that fails.
inline bool ObeyFileModes()
{
    if (geteuid() != 0)
        return true;
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace VornTest
