#pragma once

#include <cstdarg>
#include <string>

// The framework's string functions. Narrow strings are bytes (Windows-1251 where they are
// text: paths, keys, identifiers); wide strings are the framework's text type, one
// character per wchar_t. None of these functions keeps state.
namespace Vorn
{

// Case. The Cp1251 functions fold the 33 Russian letter pairs (Windows-1251 bytes in the
// narrow forms, Unicode in the wide ones) and A-Z; nothing else changes.
std::string UpperCaseCp1251(const std::string& text);
std::string LowerCaseCp1251(const std::string& text);
std::wstring UpperCaseCp1251W(const std::wstring& text);
std::wstring LowerCaseCp1251W(const std::wstring& text);
std::string LowerCaseAscii(const std::string& text);

// Orders narrow strings as LowerCaseCp1251 would see them, byte by byte.
struct StringLessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Index of the first occurrence of needle in haystack, comparing with A-Z lowered; -1 when
// there is none. An empty needle is found at 0 unless the haystack is empty too.
int FindNoCase(const char* haystack, const char* needle);

// Byte-for-byte (Latin-1) conversions: every byte widens to the character of the same
// value, and narrowing succeeds only when every character is below U+0100 (else the
// result is empty). Code pages are applied only at the system boundary
// (platform/system/TextEncoding.h).
std::wstring WidenString(const std::string& text);
std::string NarrowString(const std::wstring& text);
std::wstring ToFrameworkString(const std::string& text);
std::wstring ToFrameworkStringW(const std::wstring& text);
std::string FromFrameworkString(const std::wstring& text);

// Without leading and trailing spaces, tabs, line feeds, vertical tabs, form feeds and
// carriage returns.
std::string TrimString(const std::string& text);

// Strict decimal or "0x" hexadecimal integers with an optional leading minus; 32-bit,
// wrapping on overflow. On failure out is 0 and the result false.
bool ParseInt(const std::string& text, int& out);
bool ParseIntW(const std::wstring& text, int& out);

// Strict decimals: optional minus, digits, optional "." and digits; no exponent.
bool ParseDoubleW(const std::wstring& text, double& out);

// "1,234,567"; empty for negative values.
std::wstring FormatWithCommas(int value);

// printf-style formatting. In a narrow format %s takes a narrow string and %S a wide one;
// in a wide format %s takes a wide string and %S a narrow one; %hs and %ls (or %ws) name
// narrow and wide explicitly, and %c, %C, %hc and %lc follow the same rule. Narrow strings
// widen byte for byte; wide ones narrow with '?' for characters above U+00FF.
// Integers take the host's length modifiers (hh, h, l, ll, j, z, t) and I64, I32 and I;
// %p prints upper-case hexadecimal digits, as many as a pointer holds. %n writes nothing.
// An unknown conversion is copied as it stands and takes no argument. Widths and
// precisions are capped at 1,000,000.
std::string VFormatString(const char* format, va_list args);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring VFormatStringW(const wchar_t* format, va_list args);
std::wstring FormatStringW(const wchar_t* format, ...);

// The arguments a format takes, one letter each, in order: 'i' an integer (including
// "*" widths and precisions), 'f' a floating-point number, 's' a string and 'c' a
// character of the format's own width, 'S' and 'C' of the other width, 'p' a pointer,
// 'n' the pointer of a %n.
// Texts read from data are checked with this before they are used as formats.
std::string FormatArguments(const std::string& format);
std::string FormatArguments(const std::wstring& format);

// &lt; &amp; &gt; &quot; &apos; &nbsp; (a space) and &cr; (a line feed) decoded; any other
// entity becomes "&"; an "&" without a following ";" stays.
std::wstring DecodeXmlEntities(const std::wstring& text);

} // namespace Vorn
