#pragma once

#include "framework/core/CriticalLock.h"
#include "framework/graphics/ActiveFontLayer.h"
#include "framework/graphics/Font.h"

#include <list>
#include <string>
#include <vector>

namespace Vorn
{

class FontData;
class FontHost;
class FontLayer;
class Image;

// A layered bitmap font read from a font descriptor. Text is drawn by queueing one
// glyph per character and layer and replaying the queue in draw order.
class ImageFont : public Font
{
public:
    // Glyph draws one call may queue.
    static constexpr int32_t kMaxGlyphDraws = 4096;
    static constexpr int32_t kOrderSlots = 256;
    // Largest side of a scaled glyph image.
    static constexpr int64_t kMaxScaledSide = 16384;

    ImageFont(FontHost* host, const std::string& descriptorPath);
    ImageFont(Image* image, const std::string& legacyTextPath);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int32_t MeasureText(const std::wstring& text) override;
    int32_t MeasureChar(wchar_t c) override;
    int32_t MeasureCharAfter(wchar_t c, wchar_t previous) override;
    void DrawText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                  const Color& color, const Rect& clip) override;
    void DrawTextAtFloat(Graphics& graphics, float x, float y, const std::wstring& text,
                         const Color& color, const Rect& clip) override;
    std::unique_ptr<Font> Clone() const override;
    // Whether the font data loaded from its descriptor or glyph strip.
    bool IsLoaded() const;

    virtual void BuildActiveLayers();
    // y is the baseline; rects receives each glyph's destination, width the advance.
    virtual void RenderText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                            const Color& color, const Rect& clip, std::vector<Rect>* rects,
                            int32_t* width);
    virtual void RenderTextAtFloat(Graphics& graphics, float x, float y, const std::wstring& text,
                                   const Color& color, const Rect& clip, std::vector<Rect>* rects,
                                   int32_t* width);
    virtual void ChangePointSize(int32_t size);
    virtual int32_t PointSize() const { return pointSize; }
    virtual void ChangeScale(double newScale);
    virtual int32_t DefaultPointSize() const;
    virtual bool AddLayerTag(const std::string& tag);
    virtual bool RemoveLayerTag(const std::string& tag);
    virtual bool HasLayerTag(const std::string& tag) const;
    virtual std::wstring LookupDefine(const std::string& name) const;
    virtual void EnsureActiveLayers();

    // Held while glyph draws are queued and replayed. Taken before the display's
    // lock, never after it.
    static CriticalLock& RenderLock();

    const std::list<ActiveFontLayer>& ActiveLayers() const { return activeLayers; }

private:
    // How a layer's sizes scale to the font's: a value v becomes trunc(v x A / B).
    struct LayerScale
    {
        double a = 1.0;
        double b = 1.0;
        bool exact = true;
        int32_t Apply(int64_t value) const;
    };
    LayerScale ScaleOf(const FontLayer& layer) const;
    void BuildScaledImage(ActiveFontLayer& active, const LayerScale& scale);
    void AddMetrics(const FontLayer& layer, const LayerScale& scale, bool first);
    bool Applies(const FontLayer& layer) const;
    wchar_t Map(wchar_t c) const;
    void Render(Graphics& graphics, double x, double y, const std::wstring& text,
                const Color& color, std::vector<Rect>* rects, int32_t* width, bool floatPath);

    FontData* fontData;
    int32_t pointSize = 0;
    std::vector<std::wstring> tags;
    bool activeLayersValid = false;
    std::list<ActiveFontLayer> activeLayers;
    double scale = 1.0;
};

} // namespace Vorn
