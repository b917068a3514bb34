#pragma once

#include <string>
#include <vector>

namespace Vorn
{

class Font;

// Word wrap of the game's long texts to a pixel width (widths from the font).
namespace TextWrap
{

// The next word from start: a line break ends it (and belongs to it); single spaces before
// it are skipped, runs of spaces belong to it; it ends before the next space.
std::wstring NextWord(const std::wstring& text, size_t start);
// The next line from start: words while they fit, each followed by one space; a line break
// ends it. A first word wider than the width gives an empty line.
std::wstring FitLine(const std::wstring& text, size_t start, Font& font, int width);
// Every line until one comes out empty (so a word wider than the width ends the text).
std::vector<std::wstring> WrapText(const std::wstring& text, Font& font, int width);

} // namespace TextWrap

} // namespace Vorn
