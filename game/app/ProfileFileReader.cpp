/*
 * Reads profile lines as wide text and converts each to the type asked for; numeric reads give 0
 * for a line without a number.
 */
#include "game/app/ProfileFileReader.h"

#include "game/app/GameTextLines.h"

#include <cwchar>

namespace Vorn
{

ProfileFileReader::ProfileFileReader(std::string_view bytes)
    : lines(DecodeUtf16Le(bytes), WideLineReader::Escapes::Profile)
{
}

std::string ProfileFileReader::ReadLine()
{
    const std::wstring wide = lines.ReadLine();
    std::string narrow(wide.size(), '\0');
    // Suits plain ASCII lines: a character above 0xFF loses its high byte.
    for (size_t i = 0; i < wide.size(); ++i)
        narrow[i] = static_cast<char>(wide[i] & 0xFF);
    return narrow;
}

int ProfileFileReader::ReadInt()
{
    return static_cast<int>(std::wcstol(lines.ReadLine().c_str(), nullptr, 10));
}

float ProfileFileReader::ReadFloat()
{
    return std::wcstof(lines.ReadLine().c_str(), nullptr);
}

} // namespace Vorn
