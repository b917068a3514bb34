#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

namespace Vorn::Platform
{

namespace
{

std::mutex gSinkLock;
WarningOutput::Sink gSink;
std::set<std::string> gToldFiles;

void WriteLocked(const std::string& line)
{
    if (gSink)
    {
        gSink(line);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
    std::fflush(stderr);
}

} // namespace

void WarningOutput::Write(const std::string& line)
{
    std::lock_guard guard(gSinkLock);
    WriteLocked(line);
}

void WarningOutput::WriteOncePerFile(const std::string& file, const std::string& why)
{
    std::lock_guard guard(gSinkLock);
    if (gToldFiles.insert(file).second)
        WriteLocked(file + ": " + why);
}

WarningOutput::Sink WarningOutput::SetSink(Sink sink)
{
    std::lock_guard guard(gSinkLock);
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    gToldFiles.clear();
    return previous;
}

} // namespace Vorn::Platform
