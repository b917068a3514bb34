/*
 * Sends sound errors to one process-wide reporter guarded by a mutex, or to standard error when
 * none is set.
 */
#include "framework/sound/SoundHost.h"

#include <cstdio>
#include <mutex>

namespace Vorn
{

namespace
{

std::mutex gMutex;
SoundHost::ErrorReporter gReporter;

} // namespace

void SoundHost::ReportError(const std::string& caption, const std::string& text)
{
    // Copied under the lock but called outside it, so a reporter may call SetErrorReporter without
    // deadlock.
    ErrorReporter reporter;
    {
        std::lock_guard lock(gMutex);
        reporter = gReporter;
    }
    if (reporter)
        reporter(caption, text);
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void SoundHost::SetErrorReporter(ErrorReporter reporter)
{
    std::lock_guard lock(gMutex);
    gReporter = std::move(reporter);
}

} // namespace Vorn
