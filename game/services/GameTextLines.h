#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Small text functions shared by the game's readers.
namespace Vorn
{

// The next narrow line of a stream: a line feed ends a line that is not empty and is
// dropped otherwise; "\" followed by "n" becomes a line feed, a tab four spaces, a carriage
// return is dropped. At the end of the stream the line read so far (empty at the end).
std::string ReadTextLine8(std::istream& in);

// Appends the words of text to words: a space separates words, a leading space gives one
// empty first word, runs of spaces count once, trailing spaces add nothing.
void SplitWords(const std::string& text, std::vector<std::string>& words);
void SplitWideWords(const std::wstring& text, std::vector<std::wstring>& words);
// The words of text, as SplitWords finds them.
std::vector<std::string> Words(const std::string& text);
// A number as the C library's atof reads it (malformed text reads as 0), as a float.
float ReadFloat(const std::string& text);

// UTF-16 little-endian bytes (no signature) to wide text; an odd last byte is dropped.
std::wstring DecodeUtf16Le(std::string_view bytes);

// A text file's bytes read as in Unicode text mode: a UTF-8 signature gives UTF-8, else
// UTF-16 little-endian (with or without its signature); CR LF becomes LF.
std::wstring DecodeUnicodeText(std::string_view bytes);

} // namespace Vorn
