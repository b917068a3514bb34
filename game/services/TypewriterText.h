#pragma once

#include "game/services/TextLine.h"

#include <string>

namespace Vorn
{

class Font;
class Graphics;

// A justified block of text revealed letter by letter: only the given percentage of its
// characters is drawn, the ten after them fading out. The last text's layout is kept (one
// cache for the whole program) until another text is drawn.
namespace TypewriterText
{

// Lays the text out when it differs from the last one; with a context, draws the block
// (line tops stepping by lineStep from y) in the context's colour. Answers the line count.
int DrawTypewriterText(Graphics* graphics, const std::wstring& text, int x, int y, int lineStep,
                       int width, Font& font, float percent);
// Forgets the layout, so that the next call lays its text out again.
void ResetTypewriterText();
// Draws at most limit characters of the line in full colour and the next ten fading; leaves
// the context's colour as the last character set it. Answers the line text's length.
int DrawTextLine(Graphics& graphics, const TextLine& line, int x, int y, Font& font, int limit);

} // namespace TypewriterText

} // namespace Vorn
