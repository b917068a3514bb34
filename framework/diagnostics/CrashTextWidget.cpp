/*
 * Paints a filled box and, when there is both a text and a font, wrapped black text inside it.
 * SetText marks the widget dirty only when the text really changes.
 */
#include "framework/diagnostics/CrashTextWidget.h"

#include "framework/graphics/Graphics.h"

namespace Vorn
{

namespace
{

constexpr int32_t kMargin = 2;

} // namespace

const Color CrashTextWidget::kFaceColor(212, 208, 200);
const Color CrashTextWidget::kBoxColor(255, 255, 255);

CrashTextWidget::CrashTextWidget(Font* font, const Color& background, bool border)
    : font(font), background(background), border(border)
{
}

void CrashTextWidget::SetText(const std::wstring& newText)
{
    if (text == newText)
        return;
    text = newText;
    MarkDirty();
}

void CrashTextWidget::Draw(Graphics& graphics)
{
    graphics.SetDrawColor(background);
    graphics.FillRectangle(0, 0, width, height);
    // Drawn after the fill, which would otherwise cover it.
    if (border)
    {
        graphics.SetDrawColor(Color(128, 128, 128));
        graphics.OutlineRectangle(0, 0, width, height);
    }
    if (text.empty() || font == nullptr)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    // The margin is taken off both sides: a width of 100 leaves 96 for the text, starting at 2.
    DrawWrappedText(graphics, Rect(kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin),
                    text, Graphics::kFontLineSpacing, Graphics::kLeft);
}

} // namespace Vorn
