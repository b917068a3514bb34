#pragma once

#include <functional>
#include <string>

namespace Vorn
{

// The program's command line as one string, and the rules that cut it into options.
class CommandLine
{
public:
    // Rebuilds the command line from the program's arguments; arguments that hold
    // spaces or are empty are put in double quotes.
    static std::string Join(int argc, const char* const* argv);

    // The part after the program name: a quoted program name is skipped to just after
    // its closing quote, then everything up to the first space. False when nothing
    // follows (no space, or no closing quote).
    static bool SplitOffProgramName(const std::string& line, std::string& rest);

    // Cuts the text into name/value pairs: a double quote toggles quoting and its
    // closing one ends the token, a space outside quotes ends it, "=" switches to the
    // value; a pair is handed on when its name is not empty.
    static void
    Tokenize(const std::string& text,
             const std::function<void(const std::string& name, const std::string& value)>& handle);
};

} // namespace Vorn
