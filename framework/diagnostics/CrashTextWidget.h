#pragma once

#include "framework/core/Color.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Vorn
{

class Font;

// A read-only text of the crash report windows: word-wrapped lines in a font on a
// filled background, with an optional border (also the windows' face, without text).
class CrashTextWidget : public Widget
{
public:
    // The face colour of the windows and the colour of text boxes.
    static const Color kFaceColor;
    static const Color kBoxColor;

    CrashTextWidget(Font* font, const Color& background, bool border);

    void SetText(const std::wstring& newText);
    const std::wstring& GetText() const { return text; }
    void Draw(Graphics& graphics) override;

private:
    Font* font;
    Color background;
    bool border;
    std::wstring text;
};

} // namespace Vorn
