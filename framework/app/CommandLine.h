#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vorn
{

// The program's command line as one string, and the rules that cut it into options.
//
// Arguments are separated by spaces outside double quotes. A double quote toggles quoting and
// is not kept. Backslashes are kept as they are, except before a double quote: 2n of them
// there give n backslashes and the quote toggles, 2n + 1 give n backslashes and a double quote
// of the text. Join writes arguments by these rules, so that any text comes back unchanged.
class CommandLine
{
public:
    // Rebuilds the command line from the program's arguments: an argument that is empty or
    // holds a space or a double quote is put in double quotes, with its double quotes and the
    // backslashes before them (or before the closing quote) escaped.
    static std::string Join(int argc, const char* const* argv);

    // The part after the program name, which is the first argument read from the first
    // character on. False when nothing follows (no space outside quotes after it).
    static bool SplitOffProgramName(const std::string& line, std::string& rest);

    // The arguments of the text, in order.
    static std::vector<std::string> Split(const std::string& text);

    // Cuts the text into arguments and each into a name and a value at its first "=" (later
    // ones stay in the value); a pair is handed on when its name is not empty.
    static void
    Tokenize(const std::string& text,
             const std::function<void(const std::string& name, const std::string& value)>& handle);

    // Numeric option values lie within plus or minus this, so that one more or one less
    // never overflows.
    static constexpr int kMaxNumber = 2147483647;

    // Reads a numeric option value as strtol does: leading spaces, a sign, then the decimal
    // digits up to the first other character; no digits read as 0. False when the number lies
    // outside plus or minus kMaxNumber.
    static bool ReadNumber(const std::string& value, int& number);
};

} // namespace Vorn
