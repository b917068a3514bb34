/*
 * Paints a line of text into a cached image, clearing the old line first and marking the pixels
 * changed last.
 */
#include "framework/app/DeveloperOverlay.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Vorn
{

// Defined here, where DDImage is a complete type, as the unique_ptr needs to delete it.
DeveloperOverlay::DeveloperOverlay() = default;
DeveloperOverlay::~DeveloperOverlay() = default;

void DeveloperOverlay::Show(DDInterface& display, Font& font, const std::wstring& text)
{
    // Made once, so the height stays that of the first font.
    if (!image)
    {
        image = std::make_unique<DDImage>(&display);
        image->Allocate(kWidth, font.Height() + 4);
        image->SetChangesOften(true);
        // Drawn in memory: marking the pixels changed then drops only copies made of them.
        image->drawToBits = true;
    }
    Graphics graphics(image.get());
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.FillRectangle(0, 0, image->width, image->height);
    graphics.SetTextFont(&font);
    graphics.SetDrawColor(Color(255, 255, 255));
    graphics.DrawText(text, 2, font.Ascent());
    image->MarkPixelsChanged();
    shown = text;
}

} // namespace Vorn
