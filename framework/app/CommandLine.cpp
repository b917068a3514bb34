/*
 * Turns program arguments into one string and cuts such a string back into arguments and
 * name-value pairs. ReadArgument holds the reading rules; Split and SplitOffProgramName both walk
 * the text with it, and Tokenize works on what Split returns. Quote, used by Join, is the exact
 * inverse of ReadArgument, so a change to the escaping on one side needs the same change on the
 * other.
 */
#include "framework/app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace Vorn
{

namespace
{

// Reads one argument from pos on and leaves pos at the space that ends it, or at the end.
std::string ReadArgument(const std::string& text, size_t& pos)
{
    std::string argument;
    bool quoted = false;
    while (pos < text.size())
    {
        const char c = text[pos];
        if (c == ' ' && !quoted)
            break;
        if (c == '\\')
        {
            // The whole run of backslashes is measured first, because its meaning depends on
            // whether a double quote follows it.
            size_t run = text.find_first_not_of('\\', pos);
            if (run == std::string::npos)
                run = text.size();
            const size_t count = run - pos;
            const bool beforeQuote = run < text.size() && text[run] == '"';
            // Three backslashes before a quote give one backslash and a literal quote; two give
            // one backslash and leave the quote at pos, where the next pass toggles quoting.
            argument.append(beforeQuote ? count / 2 : count, '\\');
            pos = run;
            if (beforeQuote && count % 2 == 1)
            {
                argument += '"';
                ++pos;
            }
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else
            argument += c;
        ++pos;
    }
    return argument;
}

std::string Quote(const std::string& argument)
{
    // An empty argument must be quoted or it would vanish between two spaces. Backslashes alone
    // need no quotes, since without a double quote behind them they are read as they stand.
    if (!argument.empty() && argument.find_first_of(" \"") == std::string::npos)
        return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument)
    {
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known. Before a double quote, n
        // become 2n + 1, the last one escaping the quote; before anything else they stay n.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    // The closing quote follows these, so they are doubled to keep it a toggle.
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}

} // namespace

std::string CommandLine::Join(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        if (i > 0)
            line += ' ';
        line += Quote(argv[i] ? argv[i] : "");
    }
    return line;
}

bool CommandLine::SplitOffProgramName(const std::string& line, std::string& rest)
{
    size_t pos = 0;
    ReadArgument(line, pos);
    if (pos >= line.size())
        return false;
    // Skips just the one space that ended the name. More spaces may lead the rest, and Split
    // passes over them.
    rest = line.substr(pos + 1);
    return true;
}

std::vector<std::string> CommandLine::Split(const std::string& text)
{
    std::vector<std::string> arguments;
    for (size_t pos = text.find_first_not_of(' '); pos != std::string::npos;
         pos = text.find_first_not_of(' ', pos))
        arguments.push_back(ReadArgument(text, pos));
    return arguments;
}

void CommandLine::Tokenize(
    const std::string& text,
    const std::function<void(const std::string&, const std::string&)>& handle)
{
    for (const std::string& argument : Split(text))
    {
        const size_t equals = argument.find('=');
        // Without "=" the position is npos and the name is the whole argument, with an empty
        // value. "=5" has an empty name and is dropped.
        const std::string name = argument.substr(0, equals);
        if (!name.empty())
            handle(name, equals == std::string::npos ? std::string() : argument.substr(equals + 1));
    }
}

bool CommandLine::ReadNumber(const std::string& value, int& number)
{
    errno = 0;
    const long long read = std::strtoll(value.c_str(), nullptr, 10);
    // Checked before the narrowing cast; number keeps its old value on failure. -2147483648 fits
    // an int but is refused.
    if (errno == ERANGE || read < -kMaxNumber || read > kMaxNumber)
        return false;
    number = static_cast<int>(read);
    return true;
}

} // namespace Vorn
