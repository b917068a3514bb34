#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace Vorn::Platform
{

namespace
{

std::mutex gSinkLock;
WarningOutput::Sink gSink;

} // namespace

void WarningOutput::Write(const std::string& line)
{
    std::lock_guard guard(gSinkLock);
    if (gSink)
    {
        gSink(line);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
    std::fflush(stderr);
}

WarningOutput::Sink WarningOutput::SetSink(Sink sink)
{
    std::lock_guard guard(gSinkLock);
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

} // namespace Vorn::Platform
