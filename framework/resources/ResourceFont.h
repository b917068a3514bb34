#pragma once

#include <memory>
#include <string>

namespace Vorn
{

// A font the resource manager holds, with the glyph picture it was made from; both are
// deleted when this object is destroyed.
class ResourceFont
{
public:
    virtual ~ResourceFont() = default;

    // False for a bitmap font whose font data did not load.
    virtual bool IsLoaded() const = 0;
    // A copy of the font that stays valid when this one is destroyed.
    virtual std::unique_ptr<ResourceFont> Clone() const = 0;
    // Bitmap fonts: a layer tag, and the active layers built after the tags; other fonts
    // have no layers and ignore both.
    virtual void AddLayerTag(const std::string& tag) = 0;
    virtual void BuildActiveLayers() = 0;
};

} // namespace Vorn
