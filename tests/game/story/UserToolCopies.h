#pragma once

#include "game/services/GameTextLines.h"
#include "platform/system/TextEncoding.h"

#include <string>

namespace VornTest
{

// What a user's tools plausibly make of a "save.dat" (UTF-16 little-endian, LF line ends).
struct UserToolCopies
{
    // Line ends converted to CR LF, as UTF-16 units.
    static std::string CrLfUnits(const std::string& bytes)
    {
        std::string out;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        {
            if (bytes[i] == '\n' && bytes[i + 1] == '\0')
                out += std::string("\r\0", 2);
            out += bytes.substr(i, 2);
        }
        return out;
    }

    // Line ends converted byte by byte: a CR byte before every LF byte.
    static std::string CrLfBytes(const std::string& bytes)
    {
        std::string out;
        for (const char c : bytes)
        {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    }

    static std::string Utf8(const std::string& bytes)
    {
        return Vorn::Platform::WideToUtf8(Vorn::DecodeUtf16Le(bytes));
    }

    static std::string BigEndian(const std::string& bytes)
    {
        std::string out = "\xFE\xFF";
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            out += {bytes[i + 1], bytes[i]};
        return out;
    }
};

} // namespace VornTest
