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
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            kept += bytes[i];
    return kept;
}

} // namespace

std::vector<ProfileFileText::Reading> ProfileFileText::Readings(std::string_view bytes)
{
    std::vector<Reading> readings;
    auto add = [&](const std::string& text)
    {
        readings.push_back({text, false});
        readings.push_back({text, true});
    };
    const std::string_view plain = WithoutMark(bytes, kLittleEndianMark);
    add(std::string(plain));
    if (bytes.substr(0, kBigEndianMark.size()) == kBigEndianMark)
        add(SwapBytes(bytes.substr(kBigEndianMark.size())));
    add(Utf8AsUtf16(WithoutMark(bytes, kUtf8Mark)));
    if (plain.find("\r\n") != std::string_view::npos)
        add(WithoutCrBeforeLf(plain));
    return readings;
}

} // namespace Vorn
