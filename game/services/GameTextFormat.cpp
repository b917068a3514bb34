#include "game/services/GameTextFormat.h"

#include "framework/core/Strings.h"

namespace Vorn
{

namespace
{

// A format with no conversion passes "%%" through the formatter, so it is formatted too.
bool Accepts(const std::wstring& format, const char* expected)
{
    const std::string arguments = FormatArguments(format);
    return arguments.empty() || arguments == expected;
}

} // namespace

std::wstring FormatTextWithString(const std::wstring& format, const std::wstring& value)
{
    if (!Accepts(format, "s"))
        return format;
    return FormatStringW(format.c_str(), value.c_str());
}

std::wstring FormatTextWithInt(const std::wstring& format, int value)
{
    if (!Accepts(format, "i"))
        return format;
    return FormatStringW(format.c_str(), value);
}

} // namespace Vorn
