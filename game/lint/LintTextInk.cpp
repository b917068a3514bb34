/*
 * Draws a text into a memory image of its measured size and marks every pixel with any alpha at
 * all as ink, so soft edges count too.
 */
#include "game/lint/LintTextInk.h"

#include "framework/core/Rect.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"

namespace Vorn
{

LintTextInk LintTextInk::Of(ImageFont& font, const std::wstring& text)
{
    LintTextInk result{font.MeasureText(text), font.Height(), {}};
    // The empty result has no ink entries, so a caller must check its size before asking At.
    if (result.width <= 0 || result.height <= 0)
        return {};
    MemoryImage image;
    image.Allocate(result.width, result.height);
    Graphics graphics(&image);
    font.DrawText(graphics, 0, font.Ascent(), text, Color(0, 0, 0, 255),
                  Rect(0, 0, result.width, result.height));
    const uint32_t* pixels = image.ArgbPixels();
    result.ink.resize(image.PixelCount());
    for (size_t i = 0; i < result.ink.size(); ++i)
        result.ink[i] = (pixels[i] >> 24) != 0;
    return result;
}

} // namespace Vorn
