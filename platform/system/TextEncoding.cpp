/*
 * Converts text between UTF-8, UTF-16, Windows-1251 and wide strings, with the single code point
 * as the common form. The helpers decode or encode one character, and the public functions loop
 * over the text and join them. Bad input does not stop a conversion: it is replaced or carried
 * along, and the loop goes on behind it. The wide side relies on wchar_t being able to hold any
 * code point.
 */
#include "platform/system/TextEncoding.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace Vorn::Platform
{

namespace
{

constexpr char32_t kReplacement = 0xFFFD;
// Lies above U+10FFFF, so no decoded character can equal it. The callers pick the substitute: '?'
// for Windows-1251, U+FFFD for wide text.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Code points of the Windows-1251 bytes 0x80-0xBF; 0xC0-0xFF are U+0410-U+044F.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t Cp1251ToCodePoint(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    // The table starts at byte 0x80: 0xA8 is entry 40, U+0401.
    if (byte < 0xC0)
        return kCp1251High[byte - 0x80];
    return 0x0410 + (byte - 0xC0);
}

// Byte for a code point, or -1 when Windows-1251 has none.
int CodePointToCp1251(char32_t cp)
{
    if (cp < 0x80)
        return int(cp);
    // The letters in one unbroken run need no lookup: U+0416 gives 0x416 - 0x410 + 0xC0 = 0xC6.
    if (cp >= 0x0410 && cp <= 0x044F)
        return int(cp - 0x0410 + 0xC0);
    // Built from the same table on first use, so the two directions cannot drift apart.
    // Initialising a local static is thread-safe, and the map is only read afterwards.
    static const std::unordered_map<char32_t, int> reverse = []
    {
        std::unordered_map<char32_t, int> map;
        for (size_t i = 0; i < kCp1251High.size(); ++i)
            map.emplace(kCp1251High[i], int(0x80 + i));
        return map;
    }();
    const auto found = reverse.find(cp);
    return found == reverse.end() ? -1 : found->second;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Surrogates and values past U+10FFFF have no UTF-8 form. Replacing them first means that the
    // branches below see only what they can encode.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80)
    {
        out += char(cp);
    }
    else if (cp < 0x800)
    {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        // U+20AC gives E2 82 AC: the top 4 bits, then 6, then 6.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    else
    {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at pos and advances past it; a malformed sequence gives kInvalid
// and advances one byte.
char32_t NextUtf8(std::string_view text, size_t& pos)
{
    // Needs pos below text.size(). The lead byte is passed at once and the rest only on success,
    // so after a failure the next call starts right behind the lead and a good character there is
    // not lost.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    size_t extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = lead & 0x1F;
        // The smallest code point that needs this many bytes, for the overlong test at the end.
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        return kInvalid;
    }
    // pos is at most text.size() here, so the subtraction cannot wrap, and the loop below stays
    // inside the text.
    if (text.size() - pos < extra)
        return kInvalid;
    for (size_t i = 0; i < extra; ++i)
    {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        // The byte that does not continue the sequence is not consumed; it is decoded next as a
        // lead of its own.
        if ((next & 0xC0) != 0x80)
            return kInvalid;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, such as C0 80, which decodes to 0 although two bytes start at 0x80,
    // and also surrogates and values past the Unicode range.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalid;
    pos += extra;
    return cp;
}

} // namespace

std::wstring Utf16ToWide(std::u16string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t unit = text[i];
        // The test of i + 1 guards the look ahead: a high surrogate at the very end goes to the
        // other branch and is kept alone.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i skips
            // the low half.
            out += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        }
        else
        {
            out += wchar_t(unit);
        }
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t ch : text)
    {
        const auto cp = static_cast<uint32_t>(ch);
        // Lone surrogates are in this range and pass unchanged, so one that Utf16ToWide kept comes
        // back as it was.
        if (cp < 0x10000)
        {
            out += char16_t(cp);
        }
        else if (cp <= 0x10FFFF)
        {
            // Taking off 0x10000 leaves 20 bits, ten for each unit: U+1F600 leaves 0xF600, which
            // gives D83D DE00.
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
        {
            out += char16_t(kReplacement);
        }
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
        AppendUtf8(out, Cp1251ToCodePoint(static_cast<unsigned char>(ch)));
    return out;
}

std::wstring Cp1251ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (const char byte : text)
        out.push_back(static_cast<wchar_t>(Cp1251ToCodePoint(static_cast<unsigned char>(byte))));
    return out;
}

std::string Utf8ToCp1251(std::string_view text, bool* lossless)
{
    std::string out;
    out.reserve(text.size());
    bool exact = true;
    for (size_t pos = 0; pos < text.size();)
    {
        const char32_t cp = NextUtf8(text, pos);
        const int byte = cp == kInvalid ? -1 : CodePointToCp1251(cp);
        if (byte < 0)
            exact = false;
        // Each failed decoding step gives one '?', so the cut-off sequence E2 82 becomes two. A
        // '?' already in the text has its own byte and does not count as a loss.
        out += byte < 0 ? '?' : char(byte);
    }
    if (lossless)
        *lossless = exact;
    return out;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t ch : text)
        AppendUtf8(out, static_cast<char32_t>(ch));
    return out;
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
    {
        const char32_t cp = NextUtf8(text, pos);
        // As in Utf8ToCp1251, a broken sequence may give several replacements, one for each step
        // that fails.
        out += wchar_t(cp == kInvalid ? kReplacement : cp);
    }
    return out;
}

} // namespace Vorn::Platform
