#pragma once

#include "framework/graphics/DescParserW.h"
#include "framework/graphics/FontLayer.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Vorn
{

class FontHost;
class Image;

// The loaded form of one font descriptor: named layers of glyphs, a character map
// and a default point size. Shared by the bitmap fonts made from it.
class FontData : public DescParserW
{
public:
    // Largest point size, glyph size or width a descriptor may give.
    static constexpr int32_t kMaxSize = 16384;

    bool loaded = false;
    int32_t refCount = 0;
    FontHost* host = nullptr;
    int32_t defaultPointSize = 0;
    std::array<uint8_t, 256> charMap;
    std::map<std::string, std::unique_ptr<Image>> imageCache;
    std::list<FontLayer> layers;
    std::map<std::wstring, FontLayer*> layerNames;
    std::string path;
    std::wstring errorHeader;

    FontData();
    ~FontData() override;

    void AddRef() { ++refCount; }
    // Deletes the font data when the last reference goes.
    void Release();

    // Reads a descriptor; true when it loaded. A second load is refused.
    bool Load(const std::string& descriptorPath, FontHost* fontHost);
    // Reads a glyph strip described by the older text format.
    bool LoadLegacy(Image* image, const std::string& textPath);

    bool GetLayer(const DataElement& element, FontLayer*& layer);
    // Characters below 256 go through the character map.
    wchar_t MapChar(wchar_t c) const;

    bool ReportError(const std::wstring& message) override;
    bool ExecuteCommand(ListDataElement& command) override;

private:
    using Arguments = std::vector<std::unique_ptr<DataElement>>;
    using Handler = bool (FontData::*)(const Arguments&);
    struct Command
    {
        const wchar_t* name;
        size_t count;
        Handler handler;
    };
    static const Command kCommands[];

    bool TypeError();
    bool ReadName(const DataElement& element, std::wstring& name) const;
    bool ReadInt(const DataElement& element, int32_t& value) const;
    bool ReadSize(const DataElement& element, int32_t& value) const;
    bool ReadLayerAndInt(const Arguments& a, FontLayer*& layer, int32_t& value);
    bool ReadCharsAndInts(const Arguments& a, FontLayer*& layer, std::vector<std::wstring>& chars,
                          std::vector<int32_t>& values);
    bool ReadCharsAndList(const Arguments& a, FontLayer*& layer, std::vector<std::wstring>& chars,
                          ListDataElement& values);
    bool ReadColor(const DataElement& element, Color& color);
    void AddLayer(const std::wstring& name, FontLayer layer);
    Image* CachedImage(const std::string& resolved);

    bool DoDefine(const Arguments& a);
    bool DoCreateHorzSpanRectList(const Arguments& a);
    bool DoSetDefaultPointSize(const Arguments& a);
    bool DoSetCharMap(const Arguments& a);
    bool DoCreateLayer(const Arguments& a);
    bool DoCreateLayerFrom(const Arguments& a);
    bool DoLayerRequireTags(const Arguments& a);
    bool DoLayerExcludeTags(const Arguments& a);
    bool DoLayerPointRange(const Arguments& a);
    bool DoLayerSetPointSize(const Arguments& a);
    bool DoLayerSetImage(const Arguments& a);
    bool DoLayerSetDrawMode(const Arguments& a);
    bool DoLayerSetColorMult(const Arguments& a);
    bool DoLayerSetColorAdd(const Arguments& a);
    bool DoLayerSetAscent(const Arguments& a);
    bool DoLayerSetAscentPadding(const Arguments& a);
    bool DoLayerSetLineSpacingOffset(const Arguments& a);
    bool DoLayerSetOffset(const Arguments& a);
    bool DoLayerSetCharWidths(const Arguments& a);
    bool DoLayerSetSpacing(const Arguments& a);
    bool DoLayerSetImageMap(const Arguments& a);
    bool DoLayerSetCharOffsets(const Arguments& a);
    bool DoLayerSetKerningPairs(const Arguments& a);
    bool DoLayerSetBaseOrder(const Arguments& a);
    bool DoLayerSetCharOrders(const Arguments& a);
    bool AddTags(const Arguments& a, bool required);
};

} // namespace Vorn
