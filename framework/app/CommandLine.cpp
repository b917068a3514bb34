#include "framework/app/CommandLine.h"

namespace Vorn
{

std::string CommandLine::Join(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        const std::string argument = argv[i] ? argv[i] : "";
        if (i > 0)
            line += ' ';
        if (argument.empty() || argument.find(' ') != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
}

bool CommandLine::SplitOffProgramName(const std::string& line, std::string& rest)
{
    size_t start = 0;
    if (!line.empty() && line[0] == '"')
    {
        const size_t closing = line.find('"', 1);
        if (closing == std::string::npos)
            return false;
        start = closing + 1;
    }
    const size_t space = line.find(' ', start);
    if (space == std::string::npos)
        return false;
    rest = line.substr(space + 1);
    return true;
}

void CommandLine::Tokenize(
    const std::string& text,
    const std::function<void(const std::string&, const std::string&)>& handle)
{
    std::string name, value;
    bool inQuotes = false, inValue = false;
    auto endToken = [&]
    {
        if (!name.empty())
            handle(name, value);
        name.clear();
        value.clear();
        inValue = false;
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        bool ends = false;
        if (c == '"')
        {
            inQuotes = !inQuotes;
            ends = !inQuotes;
        }
        else if (c == ' ' && !inQuotes)
            ends = true;
        else if (c == '=')
            inValue = true;
        else
            (inValue ? value : name) += c;
        if (ends || i + 1 == text.size())
            endToken();
    }
}

} // namespace Vorn
