#pragma once

#include <cstddef>

namespace Vorn::Platform
{

// The operating system's version as the crash report names it: a family of the NT
// kind, major and minor version and build from the kernel's release numbers, and a
// further text (where a service pack would stand) naming the kernel. Safe inside a
// fault handler.
struct SystemVersion
{
    bool ntFamily = true;
    int major = 0;
    int minor = 0;
    int build = 0;
    char extra[160] = {};

    static SystemVersion Current();
};

} // namespace Vorn::Platform
