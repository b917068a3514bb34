#pragma once

#include <string>
#include <string_view>

// Text conversions at the boundaries of the program.
//
// Wide text is std::wstring with one code point per wchar_t (32 bits here); files, demos and
// the clipboard hold it as UTF-16. Narrow text is bytes, Windows-1251 where it is text; the
// operating system (file names, window title, clipboard, message boxes) wants UTF-8.
//
// The framework's own narrow/wide conversions (WidenString, NarrowString in
// framework/core/Strings.h) are a different rule: byte for byte, as Latin-1.
namespace Vorn::Platform
{

// UTF-16 code units to wide text; surrogate pairs become one code point, an unpaired
// surrogate is kept as it is.
std::wstring Utf16ToWide(std::u16string_view text);

// Wide text to UTF-16 code units; code points above U+FFFF become surrogate pairs,
// characters above U+10FFFF become U+FFFD.
std::u16string WideToUtf16(std::wstring_view text);

// Windows-1251 bytes to UTF-8 (the undefined byte 0x98 maps to U+0098).
std::string Cp1251ToUtf8(std::string_view text);

// Windows-1251 bytes to wide text (for windows), by the same table.
std::wstring Cp1251ToWide(std::string_view text);

// UTF-8 to Windows-1251 bytes; characters without a Windows-1251 byte and malformed
// sequences become '?'. When lossless is given it is set to whether nothing was replaced.
std::string Utf8ToCp1251(std::string_view text, bool* lossless = nullptr);

// Wide text to UTF-8 and back; malformed UTF-8 sequences and code points that cannot be
// encoded become U+FFFD.
std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

} // namespace Vorn::Platform
