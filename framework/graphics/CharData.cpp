/*
 * Copies glyph records and looks up kerning in a two-level table whose pages of 256 values are
 * made when first written. A glyph without kerning holds no table, and reads of absent pages give
 * 0.
 */
#include "framework/graphics/CharData.h"

namespace Vorn
{

CharData::CharData(const CharData& other)
{
    *this = other;
}

CharData& CharData::operator=(const CharData& other)
{
    // Without this check the reset below would destroy the very table that is to be copied.
    if (this == &other)
    {
        return *this;
    }
    imageRect = other.imageRect;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    width = other.width;
    order = other.order;
    kerning.reset();
    if (other.kerning)
    {
        kerning = std::make_unique<KerningPages>();
        for (uint32_t page = 0; page < kPageCount; ++page)
        {
            if ((*other.kerning)[page])
            {
                (*kerning)[page] = std::make_unique<KerningPage>(*(*other.kerning)[page]);
            }
        }
    }
    return *this;
}

int32_t CharData::Kerning(wchar_t next) const
{
    if (!kerning || !HasPage(next))
    {
        return 0;
    }
    // For next 0x2019 this is page 0x20, slot 0x19.
    const auto& page = (*kerning)[static_cast<uint32_t>(next) / kPageSize];
    return page ? (*page)[static_cast<uint32_t>(next) % kPageSize] : 0;
}

void CharData::SetKerning(wchar_t next, int8_t value)
{
    // Codes above 0xFFFF are dropped without notice.
    if (!HasPage(next))
    {
        return;
    }
    if (!kerning)
    {
        kerning = std::make_unique<KerningPages>();
    }
    auto& page = (*kerning)[static_cast<uint32_t>(next) / kPageSize];
    if (!page)
    {
        page = std::make_unique<KerningPage>();
        page->fill(0);
    }
    (*page)[static_cast<uint32_t>(next) % kPageSize] = value;
}

} // namespace Vorn
