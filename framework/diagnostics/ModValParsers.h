#pragma once

#include <cstdint>
#include <map>
#include <string>

// The value parsers of the live-tuning store. A value text is what follows the "("
// of a tunable site up to the end of its source line.
namespace Vorn
{

// Named constants an integer value may use; empty unless a program adds names.
std::map<std::string, int32_t>& ModValNamedConstants();

// A quoted text with the escapes \" \\ \n \t; what follows the closing quote is not
// looked at. Any other escape, or the end of the text before the closing quote, fails.
bool ParseModValString(const std::string& text, std::string& out);

// A named constant, or decimal digits (hexadecimal after "0x"), with an optional "-"
// first, ended by ")". out is 0 after a failure.
bool ParseModValInt(const std::string& text, int32_t& out);

// Decimal digits with an optional "-" first and an optional "." and digits, ended by
// ")" or "f)"; no exponent. out is 0.0 after a failure.
bool ParseModValDouble(const std::string& text, double& out);

// Splits two trailing decimal numbers joined by a comma off text ("tuning/board12,340"
// leaves "tuning/board" with 12 and 340). Fails, leaving text as it was, when the text
// does not end so or nothing stands before the numbers. Either output may be null.
bool SplitTrailingPair(std::string& text, int32_t* first, int32_t* second);

} // namespace Vorn
