#pragma once

#include <functional>
#include <string>

namespace Vorn::Platform
{

// One-line warnings for the user: things that went wrong without stopping the program
// (a settings file put aside, sound off, a picture refused). They go to standard error as
// "<program>: <line>" unless a sink is installed (tests install one).
class WarningOutput
{
public:
    using Sink = std::function<void(const std::string& line)>;

    static void Write(const std::string& line);
    // Replaces the sink (an empty one restores standard error); returns the previous one.
    static Sink SetSink(Sink sink);
};

} // namespace Vorn::Platform
