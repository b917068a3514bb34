#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vorn
{

// The ways a profile file may have reached the reader: as the game wrote it (UTF-16
// little-endian without a signature), or as a user's tools made it over: with a byte-order
// mark, big-endian, re-encoded as UTF-8, or converted to CR LF line ends (as UTF-16 units or
// byte by byte).
class ProfileFileText
{
public:
    struct Reading
    {
        std::string bytes; // UTF-16 little-endian, without a signature
        bool foldCrLf;     // a carriage return before a line feed belongs to the line end
    };

    // The readings of a file's bytes, the way the game writes it first.
    static std::vector<Reading> Readings(std::string_view bytes);
};

} // namespace Vorn
