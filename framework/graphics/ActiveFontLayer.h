#pragma once

#include "framework/core/Rect.h"
#include "framework/graphics/CharData.h"
#include "framework/graphics/Image.h"

#include <array>
#include <memory>

namespace Vorn
{

class FontLayer;

// A font layer that applies at the font's current size and tags, with the image its
// glyphs are drawn from: the layer's own, or a scaled copy that this object owns.
class ActiveFontLayer
{
public:
    using RectPage = std::array<Rect, CharData::kPageSize>;

    const FontLayer* baseLayer;
    Image* image = nullptr;
    std::unique_ptr<Image> ownedImage;
    std::array<std::unique_ptr<RectPage>, CharData::kPageCount> glyphRects;

    explicit ActiveFontLayer(const FontLayer* base) : baseLayer(base) {}
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer() = default;

    // The source rectangle of c in the image; empty where the layer has no page.
    const Rect& GlyphRect(wchar_t c) const;
    Rect& MakeGlyphRect(wchar_t c);
};

} // namespace Vorn
