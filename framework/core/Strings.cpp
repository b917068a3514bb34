/*
 * Holds text helpers: case mapping, case-insensitive search and ordering, number parsing and
 * formatting, entity decoding, and conversion between narrow and wide strings. Cp1251 case mapping
 * looks bytes up in tables built at compile time, while wide mapping searches the Russian pairs
 * and shifts ASCII. Narrow and wide text convert by character value alone, so a byte above 0x7F is
 * not translated to the Cyrillic range the wide case functions know. The number parsers set their
 * output to 0 when they fail, so callers must go by the returned bool.
 */
#include "framework/core/Strings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace Vorn
{

namespace
{

// The Russian letters, upper and lower case at the same positions.
constexpr std::array<unsigned char, 33> kUpperCp1251 = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xA8, 0xC6, 0xC7, 0xC8, 0xC9,
    0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
    0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
constexpr std::array<unsigned char, 33> kLowerCp1251 = {
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xB8, 0xE6, 0xE7, 0xE8, 0xE9,
    0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4,
    0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
constexpr std::array<wchar_t, 33> kUpperWide = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0401, 0x0416, 0x0417, 0x0418, 0x0419,
    0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424,
    0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F};
constexpr std::array<wchar_t, 33> kLowerWide = {
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0451, 0x0436, 0x0437, 0x0438, 0x0439,
    0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

using ByteTable = std::array<unsigned char, 256>;

// A byte map: the Russian pairs from -> to, then the ASCII letters from 'first' shifted.
constexpr ByteTable MakeCaseTable(const std::array<unsigned char, 33>& from,
                                  const std::array<unsigned char, 33>& to, char first)
{
    ByteTable table{};
    // Starts as the identity, so bytes without a case pair map to themselves.
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    // Paired by position, because 0xA8 and 0xB8 are 16 apart and the others 32.
    for (size_t i = 0; i < from.size(); ++i)
        table[from[i]] = to[i];
    for (int i = 0; i < 26; ++i)
        table[first + i] = static_cast<unsigned char>(first + i + (first == 'a' ? -32 : 32));
    return table;
}

constexpr ByteTable kToUpper = MakeCaseTable(kLowerCp1251, kUpperCp1251, 'a');
constexpr ByteTable kToLower = MakeCaseTable(kUpperCp1251, kLowerCp1251, 'A');

std::string MapBytes(const std::string& text, const ByteTable& table)
{
    std::string out(text);
    // Indexed as unsigned, since a char above 0x7F may be negative.
    for (char& ch : out)
        ch = static_cast<char>(table[static_cast<unsigned char>(ch)]);
    return out;
}

std::wstring MapWide(const std::wstring& text, const std::array<wchar_t, 33>& from,
                     const std::array<wchar_t, 33>& to, wchar_t first)
{
    std::wstring out(text);
    for (wchar_t& ch : out)
    {
        // The Russian letters lie above ASCII.
        for (size_t i = 0; ch >= 0x80 && i < from.size(); ++i)
        {
            if (ch == from[i])
            {
                ch = to[i];
                break;
            }
        }
        // first also gives the direction: 'a' shifts down by 32 to upper case, 'A' up to lower.
        if (ch >= first && ch < first + 26)
            ch = first == L'a' ? ch - 32 : ch + 32;
    }
    return out;
}

char LowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch;
}

// Reads an optional '-', then decimal digits or 0x and hex digits: "0x1F" gives 31. An x counts
// only at index 1, so "-0x10" is refused. The sum is unsigned, so overlong input wraps modulo
// 2^32: "4294967295" gives -1.
template <class Char> bool ParseIntText(const std::basic_string<Char>& text, int& out)
{
    out = 0;
    if (text.empty())
        return false;
    const bool negative = text[0] == '-';
    uint32_t value = 0;
    uint32_t radix = 10;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i)
    {
        const Char ch = text[i];
        if (ch >= '0' && ch <= '9')
            value = value * radix + uint32_t(ch - '0');
        else if (radix == 16 && ch >= 'a' && ch <= 'f')
            value = value * 16 + uint32_t(ch - 'a' + 10);
        else if (radix == 16 && ch >= 'A' && ch <= 'F')
            value = value * 16 + uint32_t(ch - 'A' + 10);
        else if ((ch == 'x' || ch == 'X') && i == 1 && value == 0)
            radix = 16;
        else
            return false;
    }
    out = static_cast<int>(negative ? 0u - value : value);
    return true;
}

} // namespace

std::string UpperCaseCp1251(const std::string& text)
{
    return MapBytes(text, kToUpper);
}

std::string LowerCaseCp1251(const std::string& text)
{
    return MapBytes(text, kToLower);
}

// Folds both sides by the Cp1251 table, so names that differ only in case are equivalent and share
// one entry in an ordered map; a shorter prefix sorts first.
bool StringLessNoCase::operator()(const std::string& a, const std::string& b) const
{
    const auto lower = [](char c) { return kToLower[static_cast<unsigned char>(c)]; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

std::wstring UpperCaseCp1251W(const std::wstring& text)
{
    return MapWide(text, kLowerWide, kUpperWide, L'a');
}

std::wstring LowerCaseCp1251W(const std::wstring& text)
{
    return MapWide(text, kUpperWide, kLowerWide, L'A');
}

std::string LowerCaseAscii(const std::string& text)
{
    std::string out(text);
    for (char& ch : out)
        ch = LowerAscii(ch);
    return out;
}

// Returns the index of the first match ignoring ASCII case, or -1. An empty or null needle matches
// at 0, but an empty haystack gives -1 even then.
int FindNoCase(const char* haystack, const char* needle)
{
    if (!haystack || !haystack[0])
        return -1;
    if (!needle)
        needle = "";
    const size_t haystackLength = std::strlen(haystack);
    const size_t needleLength = std::strlen(needle);
    // Written as a sum because haystackLength - needleLength would wrap when the needle is longer.
    for (size_t start = 0; start + needleLength <= haystackLength; ++start)
    {
        size_t i = 0;
        while (i < needleLength && LowerAscii(haystack[start + i]) == LowerAscii(needle[i]))
            ++i;
        if (i == needleLength)
            return static_cast<int>(start);
    }
    return -1;
}

std::wstring WidenString(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    // Through unsigned char, so 0xE0 becomes U+00E0 instead of being sign-extended.
    for (const char ch : text)
        out += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return out;
}

std::string NarrowString(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t ch : text)
    {
        // One character above U+00FF discards the whole result, so an empty string can mean
        // failure.
        if (ch < 0 || ch > 0xFF)
            return {};
        out += static_cast<char>(ch);
    }
    return out;
}

std::wstring ToFrameworkString(const std::string& text)
{
    return WidenString(text);
}

std::wstring ToFrameworkStringW(const std::wstring& text)
{
    return text;
}

std::string FromFrameworkString(const std::wstring& text)
{
    return NarrowString(text);
}

std::string TrimString(const std::string& text)
{
    static constexpr const char* kWhiteSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return {};
    // A character was found from the front, so the search from the back succeeds too.
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

bool ParseInt(const std::string& text, int& out)
{
    return ParseIntText(text, out);
}

bool ParseIntW(const std::wstring& text, int& out)
{
    return ParseIntText(text, out);
}

// Takes an optional '-', digits and an optional '.' with more digits; an exponent, a plus sign or
// a blank fails.
bool ParseDoubleW(const std::wstring& text, double& out)
{
    out = 0.0;
    if (text.empty())
        return false;
    const bool negative = text[0] == L'-';
    size_t i = negative ? 1 : 0;
    double value = 0.0;
    for (; i < text.size() && text[i] != L'.'; ++i)
    {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    double weight = 0.1;
    // Steps over the point; without one i is already at the end and the loop does not run.
    for (++i; i < text.size(); ++i)
    {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        // "2.75" adds 7 * 0.1 and then 5 * 0.01 to 2.
        value += (text[i] - L'0') * weight;
        weight /= 10;
    }
    out = negative ? -value : value;
    return true;
}

std::wstring FormatWithCommas(int value)
{
    if (value < 0)
        return {};
    const std::wstring digits = std::to_wstring(value);
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // A comma goes where the digits left are a multiple of three: 1234567 has 6 left at i = 1
        // and 3 at i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += L',';
        out += digits[i];
    }
    return out;
}

std::wstring DecodeXmlEntities(const std::wstring& text)
{
    struct Entity
    {
        const wchar_t* name;
        wchar_t character;
    };
    static constexpr Entity kEntities[] = {
        {L"lt", L'<'},    {L"amp", L'&'},  {L"gt", L'>'},  {L"quot", L'"'},
        {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
    };

    std::wstring out;
    out.reserve(text.size());
    // The first ";" at or after the current "&", found once per stretch of text.
    size_t end = text.find(L';');
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != L'&')
        {
            out += text[i];
            continue;
        }
        // Searched again only once i has passed the last hit, so long text is not rescanned for
        // each '&'. When no ';' is left, each further '&' is copied as it is.
        if (end != std::wstring::npos && end < i)
            end = text.find(L';', i);
        if (end == std::wstring::npos)
        {
            out += L'&';
            continue;
        }
        const std::wstring name = text.substr(i + 1, end - i - 1);
        // Stays '&' for an unknown name, and that single character then replaces the whole run up
        // to the ';'.
        wchar_t decoded = L'&';
        for (const auto& entity : kEntities)
        {
            if (name == entity.name)
                decoded = entity.character;
        }
        out += decoded;
        i = end;
    }
    return out;
}

} // namespace Vorn
