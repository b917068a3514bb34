/*
 * Measures and draws text from layered glyph images. Each font picks the layers that fit its point
 * size and tags from reference-counted font data, and uses their images directly or scales them
 * into an atlas of its own. Setters only mark the picked layers stale, so measuring and drawing go
 * through EnsureActiveLayers before they touch them. Drawing has two passes over one static queue:
 * the first walks the text and queues a command per character and layer, the second replays the
 * commands by draw order. That queue is shared by every font, so both passes run under RenderLock.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/core/Strings.h"
#include "framework/core/Truncate.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/GlyphRenderCommand.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace Vorn
{

namespace
{

// The glyph draws of the call in progress, bucketed by draw order.
struct GlyphQueue
{
    std::array<GlyphRenderCommand, ImageFont::kMaxGlyphDraws> pool;
    // Head and tail of each slot's chain, as indices into pool; -1 marks an empty slot. Keeping
    // the tail makes appending constant time.
    std::array<int32_t, ImageFont::kOrderSlots> first;
    std::array<int32_t, ImageFont::kOrderSlots> last;
    int32_t used = 0;

    // Old commands stay in the pool but become unreachable, since every chain starts from first.
    void Clear()
    {
        first.fill(-1);
        last.fill(-1);
        used = 0;
    }

    bool Full() const { return used >= ImageFont::kMaxGlyphDraws; }

    // The caller must check Full() beforehand, because the index is not checked here. The
    // reference stays valid while more commands are added, as the pool never moves.
    GlyphRenderCommand& Append(int32_t order)
    {
        // Orders -128 to 127 get a slot each and anything beyond shares an end slot: order 0 goes
        // to slot 128, order 200 to slot 255.
        const int32_t slot = std::clamp(order + 128, 0, ImageFont::kOrderSlots - 1);
        const int32_t index = used++;
        GlyphRenderCommand& command = pool[index];
        command.next = -1;
        if (first[slot] < 0)
        {
            first[slot] = index;
        }
        else
        {
            // Linking at the tail keeps queueing order within a slot, so of two glyphs with equal
            // order the later one is drawn on top.
            pool[last[slot]].next = index;
        }
        last[slot] = index;
        return command;
    }
};

GlyphQueue& Queue()
{
    static GlyphQueue queue;
    return queue;
}

// A multiplier of 255 keeps the value. With multiplier 128, value 200 and addend 10 the result is
// 25600 / 255 + 10 = 110. The 64-bit product cannot overflow before the clamp.
int32_t FontColorChannel(int32_t multiplier, int32_t value, int32_t addend)
{
    return std::clamp<int64_t>(int64_t(multiplier) * value / 255 + addend, 0, 255);
}

} // namespace

CriticalLock& ImageFont::RenderLock()
{
    static CriticalLock lock;
    return lock;
}

ImageFont::ImageFont(FontHost* host, const std::string& descriptorPath) : fontData(new FontData)
{
    // This reference is held until the destructor's Release.
    fontData->AddRef();
    fontData->Load(descriptorPath, host);
    pointSize = fontData->defaultPointSize;
    // The point size has to be set first, because it decides which layers apply and how they
    // scale. Called from a constructor, this runs ImageFont's own version even if a derived class
    // overrides it.
    BuildActiveLayers();
    activeLayersValid = true;
}

ImageFont::ImageFont(Image* image, const std::string& legacyTextPath) : fontData(new FontData)
{
    fontData->AddRef();
    fontData->LoadLegacy(image, legacyTextPath);
    pointSize = fontData->defaultPointSize;
    BuildActiveLayers();
    activeLayersValid = true;
}

// The copy shares the font data and takes its own reference. If the source's layers are stale, the
// copy's list stays empty and is built on first use.
ImageFont::ImageFont(const ImageFont& other)
    : Font(other), fontData(other.fontData), pointSize(other.pointSize), tags(other.tags),
      activeLayersValid(other.activeLayersValid), scale(other.scale)
{
    fontData->AddRef();
    if (activeLayersValid)
    {
        for (const ActiveFontLayer& active : other.activeLayers)
        {
            activeLayers.emplace_back(active);
        }
    }
}

ImageFont::~ImageFont()
{
    // Active layers point at layers inside the font data, so they go before the reference that
    // keeps that data alive.
    activeLayers.clear();
    fontData->Release();
}

bool ImageFont::IsLoaded() const
{
    return fontData->loaded;
}

std::unique_ptr<Font> ImageFont::Clone() const
{
    return std::make_unique<ImageFont>(*this);
}

// The exact case skips floating point and only clamps. Otherwise the result is cut toward zero: at
// 18 points over a 12-point layer, 7 becomes 10.5 and then 10, and -7 becomes -10.
int32_t ImageFont::LayerScale::Apply(int64_t value) const
{
    return exact ? static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))
                 : TruncateToInt32(double(value) * a / b);
}

// A layer with point size 0 has no size of its own, so only the font's scale applies to it.
// Otherwise the ratio is point size times scale over the layer's size.
ImageFont::LayerScale ImageFont::ScaleOf(const FontLayer& layer) const
{
    LayerScale result;
    if (layer.pointSize != 0)
    {
        result.a = double(pointSize) * scale;
        result.b = layer.pointSize;
    }
    else
    {
        result.a = scale;
    }
    result.exact = result.a == result.b;
    return result;
}

wchar_t ImageFont::Map(wchar_t c) const
{
    return fontData->MapChar(c);
}

// The size range is inclusive, and a maximum of -1 means no upper limit. A layer without required
// tags passes that test for any font. Tags are compared exactly, and the font's side is stored in
// upper case.
bool ImageFont::Applies(const FontLayer& layer) const
{
    if (pointSize < layer.minPointSize ||
        (layer.maxPointSize != -1 && pointSize > layer.maxPointSize))
    {
        return false;
    }
    const auto has = [this](const std::wstring& tag)
    { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
    return std::all_of(layer.requiredTags.begin(), layer.requiredTags.end(), has) &&
           std::none_of(layer.excludedTags.begin(), layer.excludedTags.end(), has);
}

// Picks the applicable layers and recomputes the font's metrics from them. If the data did not
// load, the list and metrics are left as they are. The valid flag is not touched here; callers set
// it.
void ImageFont::BuildActiveLayers()
{
    if (!fontData->loaded)
    {
        return;
    }
    activeLayers.clear();
    ascent = ascentPadding = height = lineSpacingOffset = 0;
    bool first = true;
    for (const FontLayer& layer : fontData->layers)
    {
        if (!Applies(layer))
        {
            continue;
        }
        ActiveFontLayer& active = activeLayers.emplace_back(&layer);
        const LayerScale layerScale = ScaleOf(layer);
        // The scale and the point size are tested separately, so a 12-point layer at 24 points and
        // scale 0.5 still gets its own atlas although its sizes come out unchanged.
        const bool scaled = scale != 1.0 || (layer.pointSize != 0 && layer.pointSize != pointSize);
        if (scaled)
        {
            BuildScaledImage(active, layerScale);
        }
        else
        {
            // The image is borrowed from the layer, and the source rectangles are copied so that
            // drawing reads glyphRects the same way for scaled and unscaled layers.
            active.image = layer.image;
            for (uint32_t page = 0; page < CharData::kPageCount; ++page)
            {
                if (!layer.glyphPages[page])
                {
                    continue;
                }
                active.glyphRects[page] = std::make_unique<ActiveFontLayer::RectPage>();
                for (uint32_t i = 0; i < CharData::kPageSize; ++i)
                {
                    (*active.glyphRects[page])[i] = (*layer.glyphPages[page])[i].imageRect;
                }
            }
        }
        AddMetrics(layer, scaled ? layerScale : LayerScale{}, first);
        // Cleared only after a layer has been used, so skipped layers do not count as the first
        // one for the metrics.
        first = false;
    }
}

// Works in two passes: the first places all scaled glyphs side by side in one row and finds the
// size needed, the second draws them into an atlas of that size.
void ImageFont::BuildScaledImage(ActiveFontLayer& active, const LayerScale& layerScale)
{
    const FontLayer& layer = *active.baseLayer;
    int64_t x = 0;
    int64_t tallest = 0;
    for (uint32_t page = 0; page < CharData::kPageCount; ++page)
    {
        if (!layer.glyphPages[page])
        {
            continue;
        }
        for (uint32_t i = 0; i < CharData::kPageSize; ++i)
        {
            const Rect& source = (*layer.glyphPages[page])[i].imageRect;
            const int32_t w = std::max(0, layerScale.Apply(source.width));
            const int32_t h = std::max(0, layerScale.Apply(source.height));
            // The second pass dereferences these pages, so each page the layer has must get its
            // rectangles here. The cap on x only keeps the cast valid; a row that long is rejected
            // below.
            active.MakeGlyphRect(wchar_t(page * CharData::kPageSize + i)) =
                Rect(int32_t(std::min<int64_t>(x, INT32_MAX)), 0, w, h);
            x += w;
            tallest = std::max<int64_t>(tallest, h);
        }
    }
    // Checked before allocating, which also guarantees that both sizes fit the casts to int32_t.
    // Advances are computed from the layer's glyph widths, not from these rectangles, so emptying
    // them leaves measuring unchanged.
    if (x > kMaxScaledSide || tallest > kMaxScaledSide)
    {
        // Too large to draw: the glyphs keep their advances but show nothing.
        for (auto& page : active.glyphRects)
        {
            if (page)
            {
                page->fill(Rect());
            }
        }
        return;
    }
    auto atlas = std::make_unique<MemoryImage>();
    atlas->Allocate(int32_t(x), int32_t(tallest));
    if (layer.image != nullptr)
    {
        Graphics graphics(atlas.get());
        for (uint32_t page = 0; page < CharData::kPageCount; ++page)
        {
            if (!layer.glyphPages[page])
            {
                continue;
            }
            for (uint32_t i = 0; i < CharData::kPageSize; ++i)
            {
                graphics.DrawImagePartScaled(layer.image, (*active.glyphRects[page])[i],
                                             (*layer.glyphPages[page])[i].imageRect);
            }
        }
    }
    atlas->ConvertToPalette();
    // Moving the unique_ptr does not move the image, so this plain pointer stays valid for as long
    // as ownedImage holds it.
    active.image = atlas.get();
    active.ownedImage = std::move(atlas);
}

// Combines layers by taking the largest ascent, height and line spacing but the smallest padding.
// Padding and spacing need the first flag because starting from 0 would hide positive paddings and
// negative spacings: paddings 3 and 5 give 3, spacings -2 and -4 give -2.
void ImageFont::AddMetrics(const FontLayer& layer, const LayerScale& layerScale, bool first)
{
    ascent = std::max(ascent, layerScale.Apply(layer.ascent));
    height = std::max(height, layerScale.Apply(layer.glyphBottom));
    const int32_t padding = layerScale.Apply(layer.ascentPadding);
    const int32_t spacing = layerScale.Apply(layer.lineSpacingOffset);
    ascentPadding = first ? padding : std::min(ascentPadding, padding);
    lineSpacingOffset = first ? spacing : std::max(lineSpacingOffset, spacing);
}

void ImageFont::EnsureActiveLayers()
{
    if (!activeLayersValid)
    {
        BuildActiveLayers();
        // Set even when the data never loaded, so the build is not tried again until a setter
        // clears the flag.
        activeLayersValid = true;
    }
}

// Each character is measured together with its predecessor, and the first has none. With widths 10
// and 9, kerning -2 and spacing 1, unscaled, the total is 10 + (9 - 2 + 1) = 18.
int32_t ImageFont::MeasureText(const std::wstring& text)
{
    int64_t width = 0;
    wchar_t previous = 0;
    for (wchar_t c : text)
    {
        width += MeasureCharAfter(c, previous);
        previous = c;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

int32_t ImageFont::MeasureChar(wchar_t c)
{
    return MeasureCharAfter(c, 0);
}

// Returns the widest result among the active layers, or 0 without any. Kerning is looked up on the
// previous glyph, and it is scaled in one sum with the spacing, so the two are truncated once, as
// in Render.
int32_t ImageFont::MeasureCharAfter(wchar_t c, wchar_t previous)
{
    EnsureActiveLayers();
    c = Map(c);
    previous = previous != 0 ? Map(previous) : 0;
    bool any = false;
    int64_t best = 0;
    for (const ActiveFontLayer& active : activeLayers)
    {
        const FontLayer& layer = *active.baseLayer;
        const LayerScale layerScale = ScaleOf(layer);
        const int32_t kerning = previous != 0 ? layer.Glyph(previous).Kerning(c) : 0;
        const int64_t advance = layerScale.Apply(layer.Glyph(c).width);
        const int64_t extra =
            previous != 0 ? layerScale.Apply(int64_t(kerning) + layer.spacing) : 0;
        // The first layer's value is taken as it is, because it may be negative and a maximum
        // against 0 would lose that.
        best = any ? std::max(best, advance + extra) : advance + extra;
        any = true;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(best, INT32_MIN, INT32_MAX));
}

void ImageFont::DrawText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                         const Color& color, const Rect& clip)
{
    // Goes through the virtual RenderText, so an override of it also handles plain drawing. The
    // null pointers ask for no rectangles and no width.
    RenderText(graphics, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawTextAtFloat(Graphics& graphics, float x, float y, const std::wstring& text,
                                const Color& color, const Rect& clip)
{
    RenderTextAtFloat(graphics, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::RenderText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                           const Color& color, const Rect&, std::vector<Rect>* rects,
                           int32_t* width)
{
    Render(graphics, x, y, text, color, rects, width, false);
}

void ImageFont::RenderTextAtFloat(Graphics& graphics, float x, float y, const std::wstring& text,
                                  const Color& color, const Rect&, std::vector<Rect>* rects,
                                  int32_t* width)
{
    Render(graphics, x, y, text, color, rects, width, true);
}

// Lays out the text and then replays it. With floatPath the images are placed at fractional
// positions, otherwise at truncated ones.
void ImageFont::Render(Graphics& graphics, double x, double y, const std::wstring& text,
                       const Color& color, std::vector<Rect>* rects, int32_t* width, bool floatPath)
{
    std::lock_guard guard(RenderLock());
    GlyphQueue& queue = Queue();
    queue.Clear();
    if (rects != nullptr)
    {
        // Cleared before the load check, so a font without data hands back an empty list and not
        // the caller's old entries.
        rects->clear();
    }
    if (!fontData->loaded)
    {
        if (width != nullptr)
        {
            *width = 0;
        }
        return;
    }
    EnsureActiveLayers();
    const bool tint = graphics.TintImages();
    // Forced on for the replay, where each glyph's colour is passed as the draw colour; the
    // caller's setting is put back at the end.
    graphics.SetTintImages(true);
    // On the float path the pen loses its fraction after each character. Starting at 10.5 with an
    // advance of 6, the next character starts at 16, not 16.5.
    const auto whole = [floatPath](double v) { return floatPath ? std::trunc(v) : v; };
    double pen = x;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = Map(text[i]);
        // The last character sees 0 here and so adds neither kerning nor spacing to the width.
        const wchar_t next = i + 1 < text.size() ? Map(text[i + 1]) : 0;
        double best = whole(pen);
        for (const ActiveFontLayer& active : activeLayers)
        {
            // Once the queue is full, later characters are neither drawn nor advanced over, so
            // width and rects cover only what was queued. With two layers that happens after 2048
            // characters.
            if (queue.Full())
            {
                break;
            }
            const FontLayer& layer = *active.baseLayer;
            const CharData& glyph = layer.Glyph(c);
            const LayerScale s = ScaleOf(layer);
            const double left = pen + s.Apply(int64_t(glyph.offsetX) + layer.offsetX);
            // y is the baseline, so the top lies above it by the ascent less the offsets: baseline
            // 100, unscaled ascent 20 and glyph offset 5 give 85.
            const double top = y - s.Apply(int64_t(layer.ascent) - glyph.offsetY - layer.offsetY);
            const int32_t advance = s.Apply(glyph.width);
            const int32_t extra =
                next != 0 ? s.Apply(int64_t(glyph.Kerning(next)) + layer.spacing) : 0;
            GlyphRenderCommand& command = queue.Append(glyph.order + layer.baseOrder);
            command.image = active.image;
            command.x = float(left);
            command.y = float(top);
            command.source = active.GlyphRect(c);
            command.drawMode = layer.drawMode;
            command.color =
                Color(FontColorChannel(layer.colorMult.red, color.red, layer.colorAdd.red),
                      FontColorChannel(layer.colorMult.green, color.green, layer.colorAdd.green),
                      FontColorChannel(layer.colorMult.blue, color.blue, layer.colorAdd.blue),
                      FontColorChannel(layer.colorMult.alpha, color.alpha, layer.colorAdd.alpha));
            if (rects != nullptr)
            {
                // One rectangle is added per queued glyph, so a character drawn by two layers adds
                // two, with positions truncated on both paths.
                rects->emplace_back(TruncateToInt32(left), TruncateToInt32(top),
                                    command.source.width, command.source.height);
            }
            // The layer that reaches furthest sets the next pen position. As best starts at the
            // pen itself, kerning larger than the advance cannot pull the text backwards.
            best = std::max(best, whole(pen + advance + extra));
        }
        pen = best;
    }
    if (width != nullptr)
    {
        *width = TruncateToInt32(pen - x);
    }
    const Color saved = graphics.DrawColor();
    // Slots run upward, so glyphs with a lower order end up behind. A low-order layer of the whole
    // string is therefore drawn before a higher one, and one letter's shadow cannot cover its
    // neighbour's face.
    for (int32_t slot = 0; slot < kOrderSlots; ++slot)
    {
        for (int32_t index = queue.first[slot]; index >= 0; index = queue.pool[index].next)
        {
            const GlyphRenderCommand& command = queue.pool[index];
            // Read and restored around each command so that one layer's mode does not carry over
            // to the next; a draw mode of -1 keeps the caller's mode.
            const BlendMode mode = graphics.CurrentBlendMode();
            if (command.drawMode != -1)
            {
                graphics.SetBlendMode(static_cast<BlendMode>(command.drawMode));
            }
            graphics.SetDrawColor(command.color);
            if (command.image != nullptr)
            {
                if (floatPath)
                {
                    graphics.DrawImagePartAtFloat(command.image, command.x, command.y,
                                                  command.source);
                }
                else
                {
                    graphics.DrawImagePart(command.image, TruncateToInt32(command.x),
                                           TruncateToInt32(command.y), command.source);
                }
            }
            graphics.SetBlendMode(mode);
        }
    }
    graphics.SetDrawColor(saved);
    graphics.SetTintImages(tint);
}

// Only marks the layers stale. ActiveLayers() and the metrics show the old state until
// EnsureActiveLayers runs.
void ImageFont::ChangePointSize(int32_t size)
{
    pointSize = size;
    activeLayersValid = false;
}

void ImageFont::ChangeScale(double newScale)
{
    scale = newScale;
    activeLayersValid = false;
}

int32_t ImageFont::DefaultPointSize() const
{
    return fontData->defaultPointSize;
}

// Tags are stored in upper case, so adding one that differs only in case returns false and leaves
// the layers valid.
bool ImageFont::AddLayerTag(const std::string& tag)
{
    if (HasLayerTag(tag))
    {
        return false;
    }
    tags.push_back(UpperCaseCp1251W(WidenString(tag)));
    activeLayersValid = false;
    return true;
}

bool ImageFont::RemoveLayerTag(const std::string& tag)
{
    auto found = std::find(tags.begin(), tags.end(), UpperCaseCp1251W(WidenString(tag)));
    if (found == tags.end())
    {
        return false;
    }
    // Erasing one entry is enough, because AddLayerTag never stores a tag twice.
    tags.erase(found);
    activeLayersValid = false;
    return true;
}

bool ImageFont::HasLayerTag(const std::string& tag) const
{
    return std::find(tags.begin(), tags.end(), UpperCaseCp1251W(WidenString(tag))) != tags.end();
}

// An unknown name gives an empty string. The name is widened but, unlike tags, not changed to
// upper case here.
std::wstring ImageFont::LookupDefine(const std::string& name) const
{
    const DataElement* value = fontData->FindDefine(WidenString(name));
    return value != nullptr ? DescParserW::ElementToString(*value) : std::wstring();
}

} // namespace Vorn
