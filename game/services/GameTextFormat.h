#pragma once

#include <string>

// Game texts used as formats come from data: each is checked against the one argument the
// code passes, and a text that asks for anything else is shown literally.
namespace Vorn
{

// The text with its one "%s" (or none at all) filled with value.
std::wstring FormatTextWithString(const std::wstring& format, const std::wstring& value);
// The text with its one integer conversion (or none at all) filled with value.
std::wstring FormatTextWithInt(const std::wstring& format, int value);

} // namespace Vorn
