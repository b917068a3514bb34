/*
 * Turns the raw bytes of a profile file into the UTF-16 little-endian units that the line reader
 * works on. Convert performs one numbered way per call and says only whether that way applies, so
 * the caller has to parse the result to learn whether it makes sense. HasCrLf tells the caller
 * whether parsing the same units again with folded line ends can give anything different.
 */
#include "game/story/ProfileFileText.h"

#include "platform/system/TextEncoding.h"

namespace Vorn
{

namespace
{

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view WithoutMark(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark ? bytes.substr(mark.size()) : bytes;
}

std::string SwapBytes(std::string_view bytes)
{
    // An odd last byte has no partner and is dropped: five bytes give two swapped units.
    std::string swapped(bytes.size() & ~size_t{1}, '\0');
    for (size_t i = 0; i < swapped.size(); i += 2)
    {
        swapped[i] = bytes[i + 1];
        swapped[i + 1] = bytes[i];
    }
    return swapped;
}

std::string Utf8AsUtf16(std::string_view bytes)
{
    std::string units;
    for (const char16_t unit : Platform::WideToUtf16(Platform::Utf8ToWide(bytes)))
    {
        units += static_cast<char>(unit & 0xFF);
        units += static_cast<char>(unit >> 8);
    }
    return units;
}

// Undoes a byte-wise line-end conversion of UTF-16 text: a carriage-return byte put before
// every line-feed byte.
std::string WithoutCrBeforeLf(std::string_view bytes)
{
    std::string kept;
    kept.reserve(bytes.size());
    // Works on bytes, not units: 0D 0A 00 becomes 0A 00, which brings back the two-byte alignment.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            kept += bytes[i];
    return kept;
}

} // namespace

bool ProfileFileText::Convert(std::string_view bytes, size_t way, std::string& units)
{
    const std::string_view plain = WithoutMark(bytes, kLittleEndianMark);
    switch (way)
    {
    case 0:
        units = plain;
        return true;
    case 1:
        if (bytes.substr(0, kBigEndianMark.size()) != kBigEndianMark)
            return false;
        units = SwapBytes(bytes.substr(kBigEndianMark.size()));
        return true;
    case 2:
        units = Utf8AsUtf16(WithoutMark(bytes, kUtf8Mark));
        return true;
    case 3:
        if (plain.find("\r\n") == std::string_view::npos)
            return false;
        units = WithoutCrBeforeLf(plain);
        return true;
    default:
        return false;
    }
}

bool ProfileFileText::HasCrLf(std::string_view units)
{
    // The length 4 is needed because the literal holds NULs; without it the view would end after
    // the carriage return.
    return units.find(std::string_view("\r\0\n\0", 4)) != std::string_view::npos;
}

} // namespace Vorn
