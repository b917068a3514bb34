/*
 * Keeps a layer's glyphs in pages that are made when MakeGlyph first needs them, so unused code
 * ranges cost one null pointer each. A character's code divided by the page size picks the page,
 * and the remainder picks the glyph in it. Reading through Glyph makes no page, while copying a
 * layer duplicates its pages.
 */
#include "framework/graphics/FontLayer.h"

#include <algorithm>

namespace Vorn
{

FontLayer::FontLayer(const FontLayer& other)
    : owner(other.owner), requiredTags(other.requiredTags), excludedTags(other.excludedTags),
      colorMult(other.colorMult), colorAdd(other.colorAdd), image(other.image),
      drawMode(other.drawMode), offsetX(other.offsetX), offsetY(other.offsetY),
      spacing(other.spacing), minPointSize(other.minPointSize), maxPointSize(other.maxPointSize),
      pointSize(other.pointSize), ascent(other.ascent), ascentPadding(other.ascentPadding),
      glyphBottom(other.glyphBottom), lineSpacingOffset(other.lineSpacingOffset),
      baseOrder(other.baseOrder)
{
    // Each page has one owner, so the copy gets its own glyphs and can change them without
    // touching the other layer. The image pointer stays shared.
    for (uint32_t page = 0; page < CharData::kPageCount; ++page)
    {
        if (other.glyphPages[page])
        {
            glyphPages[page] = std::make_unique<GlyphPage>(*other.glyphPages[page]);
        }
    }
}

const CharData& FontLayer::Glyph(wchar_t c) const
{
    static const CharData empty;
    if (!HasPage(c))
    {
        return empty;
    }
    const uint32_t code = static_cast<uint32_t>(c);
    return (*glyphPages[code / CharData::kPageSize])[code % CharData::kPageSize];
}

bool FontLayer::HasPage(wchar_t c) const
{
    // The range test comes first because it guards the index into glyphPages.
    return CharData::HasPage(c) &&
           glyphPages[static_cast<uint32_t>(c) / CharData::kPageSize] != nullptr;
}

CharData* FontLayer::MakeGlyph(wchar_t c)
{
    if (!CharData::HasPage(c))
    {
        return nullptr;
    }
    const uint32_t code = static_cast<uint32_t>(c);
    auto& page = glyphPages[code / CharData::kPageSize];
    if (!page)
    {
        page = std::make_unique<GlyphPage>();
    }
    return &(*page)[code % CharData::kPageSize];
}

int32_t FontLayer::MeasureGlyphBottom() const
{
    int64_t bottom = 0;
    for (const auto& page : glyphPages)
    {
        if (!page)
        {
            continue;
        }
        for (const CharData& glyph : *page)
        {
            // Added in 64 bits so that large offsets cannot overflow before the final cap.
            bottom = std::max<int64_t>(bottom, int64_t(glyph.offsetY) + glyph.imageRect.height);
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
}

} // namespace Vorn
