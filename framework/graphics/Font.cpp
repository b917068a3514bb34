/*
 * Supplies the base font's defaults: text measures 0 and drawing does nothing.
 */
#include "framework/graphics/Font.h"

namespace Vorn
{

int32_t Font::MeasureText(const std::wstring& text) { return 0; }

// Calls the virtual MeasureText, so overriding that one also changes single characters.
int32_t Font::MeasureChar(wchar_t c) { return MeasureText(std::wstring(1, c)); }

// Ignores `previous`, so no kerning is added.
int32_t Font::MeasureCharAfter(wchar_t c, wchar_t previous) { return MeasureChar(c); }

void Font::DrawText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                    const Color& color, const Rect& clip)
{
}

void Font::DrawTextAtFloat(Graphics& graphics, float x, float y, const std::wstring& text,
                           const Color& color, const Rect& clip)
{
}

} // namespace Vorn
