/*
 * Copies a font layer with its owned image and glyph rectangles, and finds rectangles in pages
 * that are allocated on the first write to them.
 */
#include "framework/graphics/ActiveFontLayer.h"

#include "framework/graphics/MemoryImage.h"

namespace Vorn
{

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : baseLayer(other.baseLayer), image(other.image)
{
    if (other.ownedImage)
    {
        // A MemoryImage has to be copied as one; copying it as a plain Image would slice it.
        auto* memory = dynamic_cast<MemoryImage*>(other.ownedImage.get());
        ownedImage = memory != nullptr ? std::make_unique<MemoryImage>(*memory)
                                       : std::make_unique<Image>(*other.ownedImage);
        // The initializer took over other's pointer; the copy has to draw from its own image
        // instead.
        image = ownedImage.get();
    }
    for (uint32_t page = 0; page < CharData::kPageCount; ++page)
    {
        if (other.glyphRects[page])
        {
            glyphRects[page] = std::make_unique<RectPage>(*other.glyphRects[page]);
        }
    }
}

const Rect& ActiveFontLayer::GlyphRect(wchar_t c) const
{
    static const Rect empty;
    const uint32_t code = static_cast<uint32_t>(c);
    if (!CharData::HasPage(c) || !glyphRects[code / CharData::kPageSize])
    {
        return empty;
    }
    return (*glyphRects[code / CharData::kPageSize])[code % CharData::kPageSize];
}

Rect& ActiveFontLayer::MakeGlyphRect(wchar_t c)
{
    // The page index is used unchecked, so c must have a page.
    const uint32_t code = static_cast<uint32_t>(c);
    auto& page = glyphRects[code / CharData::kPageSize];
    if (!page)
    {
        page = std::make_unique<RectPage>();
    }
    return (*page)[code % CharData::kPageSize];
}

} // namespace Vorn
