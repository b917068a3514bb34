#pragma once

#include <functional>
#include <string>

namespace Vorn::Platform
{

// One-line warnings for the user: things that went wrong without stopping the program
// (a settings file put aside, sound off, a picture refused). They go to standard error as
// "<program>: <line>" unless a sink is installed (tests install one). A line stays one line:
// tabs, line ends and other control characters in it are shown escaped ("\n", "\x1B").
class WarningOutput
{
public:
    using Sink = std::function<void(const std::string& line)>;

    static void Write(const std::string& line);
    // "<file>: <why>" the first time a file is told about in the run; later calls about the
    // same file write nothing (a file read again and again is told about once).
    static void WriteOncePerFile(const std::string& file, const std::string& why);
    // Counts the file as told about, by a line of the caller's own: later WriteOncePerFile
    // calls about it write nothing.
    static void MarkTold(const std::string& file);
    // The same line, written straight to standard error (a sink is passed by): allocates
    // nothing and takes no lock, for a fault handler. A longer line is cut.
    static void WriteFromFaultHandler(const char* line);
    // Replaces the sink (an empty one restores standard error) and forgets which files were
    // told about; returns the previous sink.
    static Sink SetSink(Sink sink);
};

} // namespace Vorn::Platform
