#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/CharData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class FontData;
class Image;

// One layer of a bitmap font: glyphs cut from one image, drawn with their own
// colour, offsets and order, used at the point sizes and tags it allows.
class FontLayer
{
public:
    using GlyphPage = std::array<CharData, CharData::kPageSize>;

    FontData* owner;
    std::vector<std::wstring> requiredTags;
    std::vector<std::wstring> excludedTags;
    std::array<std::unique_ptr<GlyphPage>, CharData::kPageCount> glyphPages;
    Color colorMult{255, 255, 255, 255};
    Color colorAdd{0, 0, 0, 0};
    Image* image = nullptr; // owned by the font data's image cache
    int32_t drawMode = -1;  // -1 keeps the drawing context's mode
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t spacing = 0;
    int32_t minPointSize = -1;
    int32_t maxPointSize = -1;
    int32_t pointSize = 0;
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t glyphBottom = 0;
    int32_t lineSpacingOffset = 0;
    int32_t baseOrder = 0;

    explicit FontLayer(FontData* owner) : owner(owner) {}
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;
    virtual ~FontLayer() = default;

    // The glyph of c, or an all-zero glyph when its page does not exist.
    const CharData& Glyph(wchar_t c) const;
    bool HasPage(wchar_t c) const;
    // The glyph of c, its page made when missing; null for codes without pages.
    CharData* MakeGlyph(wchar_t c);
    // Largest offset y plus rectangle height over every glyph, at least 0.
    int32_t MeasureGlyphBottom() const;
};

} // namespace Vorn
