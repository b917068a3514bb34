/*
 * Measures and draws text through a platform font face that the constructors open. DrawText paints
 * into a temporary ARGB image, shadow first, and has Graphics blit it. If no face could be opened,
 * the metrics are zero and drawing does nothing.
 */
#include "framework/graphics/SysFont.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/fonts/FontFace.h"

#include <algorithm>

namespace Vorn
{

SysFont::SysFont(const std::string& face, int32_t pointSize, bool bold, bool italic, bool underline)
    : faceName(face), pixelSize(PixelSize(pointSize)), bold(bold), italic(italic),
      underline(underline)
{
    Open();
}

SysFont::SysFont(const SysFont& other)
    : Font(other), faceName(other.faceName), pixelSize(other.pixelSize), bold(other.bold),
      italic(other.italic), underline(other.underline)
{
    // The face is held by a unique_ptr and cannot be shared, so the copy opens its own.
    Open();
}

// Defined here because the header only declares FontFace, and the unique_ptr needs the complete
// type to delete it.
SysFont::~SysFont() = default;

void SysFont::Open()
{
    face = Platform::FontFace::Open(faceName, pixelSize, bold, italic, underline);
    ascent = face ? face->Ascent() : 0;
    height = face ? face->Height() : 0;
}

int32_t SysFont::PixelSize(int32_t pointSize)
{
    const int64_t scaled = int64_t(pointSize) * kPixelsPerInch;
    // Adding half of 72 with the sign of the value rounds to nearest: 11 points give 1056, then
    // 1092 / 72 = 15, and -11 gives -15.
    const int64_t rounded = (scaled + (scaled >= 0 ? 36 : -36)) / 72;
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, INT32_MIN, INT32_MAX));
}

std::unique_ptr<Font> SysFont::Clone() const
{
    return std::make_unique<SysFont>(*this);
}

int32_t SysFont::MeasureText(const std::wstring& text)
{
    return face ? face->MeasureText(text) : 0;
}

void SysFont::DrawText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                       const Color& color, const Rect& clip)
{
    if (!face || graphics.destination == &EmptyImage())
    {
        return;
    }
    const int32_t w = MeasureText(text);
    const int32_t h = height;
    if (w <= 0 || h <= 0)
    {
        return;
    }
    // On the application, so that the 3-D path may give it textures for the blit.
    MemoryImage rendered;
    rendered.Allocate(w, h);
    uint32_t* pixels = rendered.ArgbPixels();
    // Starts fully transparent, so that only the glyphs show in the blit.
    std::fill(pixels, pixels + rendered.PixelCount(), 0u);
    const Platform::PixelBuffer buffer{pixels, w, h, w};
    const Platform::ClipBox whole{0, 0, w, h};
    const auto pass = [&](int32_t px, int32_t top, uint32_t rgb)
    {
        face->DrawText(buffer, whole, px, top, text, rgb);
        if (simulateBold)
        {
            face->DrawText(buffer, whole, px + 1, top, text, rgb);
        }
    };
    // The shadow has to come first, so that the text lies over it.
    if (drawShadow)
    {
        pass(1, 1, 0x000000u);
    }
    pass(0, 0, color.ToInt() & 0xFFFFFFu);
    rendered.MarkPixelsChanged();
    // Drawn onto a surface image, the text's top lies one row lower than off screen.
    const int64_t top =
        int64_t(y) - ascent + (dynamic_cast<DDImage*>(graphics.destination) != nullptr ? 1 : 0);
    graphics.DrawImageAt(&rendered, x, static_cast<int32_t>(std::max<int64_t>(top, INT32_MIN)));
}

} // namespace Vorn
