#pragma once

#include <string>
#include <string_view>

namespace Vorn
{

// The ways a profile file may have reached the reader: as the game wrote it (UTF-16
// little-endian without a signature), or as a user's tools made it over: with a byte-order
// mark, big-endian, re-encoded as UTF-8, or converted to CR LF line ends (as UTF-16 units or
// byte by byte).
class ProfileFileText
{
public:
    // The ways a file may have been made over, in the order they are tried: none (a little-
    // endian byte-order mark dropped), big-endian with its mark, UTF-8 (with or without its
    // mark), and a carriage-return byte put before every line-feed byte. A CR LF line end as
    // UTF-16 units is left to the reader (ProfileFileReader's foldCrLf).
    static constexpr size_t kWays = 4;

    // The file's bytes made back into UTF-16 little-endian units without a signature in one of
    // the ways; false when that way does not apply to them.
    static bool Convert(std::string_view bytes, size_t way, std::string& units);
    // Whether units hold a carriage return before a line feed.
    static bool HasCrLf(std::string_view units);
};

} // namespace Vorn
