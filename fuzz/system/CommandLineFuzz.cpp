// Cuts the input at its zero bytes into program arguments, joins them into a command line and
// parses it back: the same arguments must come out, and the options cut from them must be
// each argument's name and value.
#include "framework/app/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = input.find('\0', start);
        arguments.push_back(input.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());

    const std::string line = Vorn::CommandLine::Join(static_cast<int>(argv.size()), argv.data());
    std::string rest;
    const bool hasRest = Vorn::CommandLine::SplitOffProgramName(line, rest);
    if (hasRest != (arguments.size() > 1))
        std::abort();
    if (!hasRest)
        return 0;
    const std::vector<std::string> back = Vorn::CommandLine::Split(rest);
    if (back != std::vector<std::string>(arguments.begin() + 1, arguments.end()))
        std::abort();

    std::size_t next = 1;
    Vorn::CommandLine::Tokenize(
        rest,
        [&](const std::string& name, const std::string& value)
        {
            while (next < arguments.size() &&
                   (arguments[next].empty() || arguments[next][0] == '='))
                ++next; // no name: not handed on
            if (next == arguments.size() ||
                (arguments[next] != name && arguments[next] != name + "=" + value))
                std::abort();
            ++next;
        });
    return 0;
}
