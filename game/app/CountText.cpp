/*
 * Guards a printf-style call by first comparing the format's argument list with "i".
 */
#include "game/app/CountText.h"

#include "framework/core/Strings.h"

namespace Vorn
{

std::wstring FormatCountText(const std::wstring& format, int count)
{
    if (FormatArguments(format) != "i")
        return format;
    return FormatStringW(format.c_str(), count);
}

} // namespace Vorn
