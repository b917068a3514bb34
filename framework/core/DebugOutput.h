#pragma once

#include <functional>
#include <string>

namespace Vorn
{

// The debugger's output stream. Text goes to the installed sink; without one it
// goes to stderr when the environment variable VORN_DEBUG_OUTPUT is 1, else nowhere.
class DebugOutput
{
public:
    using Sink = std::function<void(const std::string&)>;

    static void Write(const std::string& text);
    // Replaces the sink (an empty one restores the default); returns the previous one.
    static Sink SetSink(Sink sink);
};

// Formats a wide text (printf rules of the framework's formatter), narrows it and
// writes it to the debugger output. Callers add their own line breaks.
void DebugPrintW(const wchar_t* format, ...);

} // namespace Vorn
