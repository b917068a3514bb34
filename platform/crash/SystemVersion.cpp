#include "platform/crash/SystemVersion.h"

#include <sys/utsname.h>

namespace Vorn::Platform
{

namespace
{

// The next decimal number of the text, moving past it and one separator.
int NextNumber(const char*& text)
{
    int value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + (*text++ - '0');
    if (*text == '.')
        ++text;
    return value;
}

void AppendText(char* out, size_t capacity, size_t& length, const char* text)
{
    while (*text && length + 1 < capacity)
        out[length++] = *text++;
    out[length] = '\0';
}

} // namespace

SystemVersion SystemVersion::Current()
{
    SystemVersion version;
    utsname names = {};
    if (uname(&names) != 0)
        return version;
    const char* release = names.release;
    version.major = NextNumber(release);
    version.minor = NextNumber(release);
    version.build = NextNumber(release);
    size_t length = 0;
    AppendText(version.extra, sizeof version.extra, length, names.sysname);
    AppendText(version.extra, sizeof version.extra, length, " ");
    AppendText(version.extra, sizeof version.extra, length, names.release);
    return version;
}

} // namespace Vorn::Platform
