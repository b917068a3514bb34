/*
 * Routes debug text to a replaceable sink or to stderr, with one mutex guarding both the sink and
 * the writing.
 */
#include "framework/core/DebugOutput.h"

#include "framework/core/Strings.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace Vorn
{

namespace
{

std::mutex gSinkLock;
DebugOutput::Sink gSink;

} // namespace

void DebugOutput::Write(const std::string& text)
{
    std::lock_guard guard(gSinkLock);
    if (gSink)
    {
        // The sink runs with the lock held, so it must not call Write or SetSink itself:
        // std::mutex is not re-entrant.
        gSink(text);
        return;
    }
    if (const char* flag = std::getenv("VORN_DEBUG_OUTPUT"); flag && std::string_view(flag) == "1")
    {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    }
}

DebugOutput::Sink DebugOutput::SetSink(Sink sink)
{
    std::lock_guard guard(gSinkLock);
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

void DebugPrintW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    // Must stay between va_start and va_end.
    const std::wstring text = VFormatStringW(format, args);
    va_end(args);
    DebugOutput::Write(NarrowString(text));
}

} // namespace Vorn
