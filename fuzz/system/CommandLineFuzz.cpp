// Splits the input as a command line and cuts the rest into options.
#include "framework/app/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string rest;
    if (!Vorn::CommandLine::SplitOffProgramName(line, rest))
        return 0;
    Vorn::CommandLine::Tokenize(rest,
                                [&](const std::string& name, const std::string& value)
                                {
                                    if (name.empty() || name.size() + value.size() > rest.size())
                                        std::abort();
                                });
    return 0;
}
