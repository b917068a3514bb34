/*
 * Builds the layers of a bitmap font, either from a descriptor made of commands or from a plain
 * list of character widths that goes with one strip image. Load hands the descriptor to the base
 * parser; ExecuteCommand finds a command's row in kCommands, checks its element count and calls
 * the handler. Handlers read their arguments through the shared helpers, then change a layer found
 * by name, so a layer must be created before other commands name it, and must have its image
 * before its image map. Errors pass through ReportError, whose false result the handlers hand
 * back.
 */
#include "framework/graphics/FontData.h"

#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/PathResolver.h"
#include "platform/system/RefusalCapture.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <sstream>

namespace Vorn
{

namespace
{

const wchar_t* const kUnknownCommand = L"Unknown Command";
const wchar_t* const kInvalidParameterCount = L"Invalid Number of Parameters";
const wchar_t* const kInvalidParameterType = L"Invalid Paramater Type";
const wchar_t* const kListSizeMismatch = L"List Size Mismatch";
const wchar_t* const kUndefinedLayer = L"Undefined Layer";
const wchar_t* const kLayerExists = L"Layer Already Exists";
const wchar_t* const kImageLoadFailed = L"Failed to Load Image";
const wchar_t* const kImageNotSet = L"Layer image not set";
const wchar_t* const kRectangleOutOfBounds = L"Image rectangle out of bounds";

// Longest message or command text shown in an error.
constexpr size_t kShownLength = 255;

// A descriptor's text as shown to the user on one line, at most kShownLength characters:
// characters read one per byte are Windows-1251 text; tabs and line ends are shown as "\t",
// "\r" and "\n", and other control characters, which would act on a terminal, and characters
// that are no text (surrogates) escaped by their code ("\x1B", "\uD800").
std::wstring ShownText(const std::wstring& raw)
{
    static const struct
    {
        wchar_t c;
        const wchar_t* shown;
    } kLayout[] = {{L'\t', L"\\t"}, {L'\r', L"\\r"}, {L'\n', L"\\n"}};
    std::wstring shown;
    // The limit counts raw characters, before escaping, so 255 tabs come out as 510 characters.
    for (const wchar_t c : raw.substr(0, kShownLength))
    {
        const uint32_t code = static_cast<uint32_t>(c);
        const auto layout = std::find_if(std::begin(kLayout), std::end(kLayout),
                                         [c](const auto& entry) { return entry.c == c; });
        // 0x98 has no character assigned in Windows-1251, so it is escaped like the control codes.
        const bool control = code < 0x20 || code == 0x7F || code == 0x98;
        // The layout table is asked first because tab, CR and LF are also below 0x20 and would
        // otherwise come out as "\x09", "\x0D" and "\x0A".
        if (layout != std::end(kLayout))
            shown += layout->shown;
        else if (control || (code >= 0xD800 && code < 0xE000))
        {
            wchar_t escaped[16];
            // The longest result is six characters and the terminator, which fits the 16 of the
            // buffer.
            std::swprintf(escaped, 16, code < 0x100 ? L"\\x%02X" : L"\\u%04X", code);
            shown += escaped;
        }
        else if (code < 0x100)
            shown += Platform::Cp1251ToWide(std::string(1, static_cast<char>(code)));
        else
            shown += c;
    }
    return shown;
}

// The cast is unchecked: the element must be a single value. ReadName, ReadInt and GetLayer test
// isList before they call this.
const std::wstring& TokenText(const DataElement& element)
{
    return static_cast<const SingleDataElementW&>(element).text;
}

// Compares without regard to case by upper-casing both sides, so "define" matches the table's
// "Define".
bool SameWord(const std::wstring& a, const wchar_t* b)
{
    return UpperCaseCp1251W(a) == UpperCaseCp1251W(b);
}

// Scales a colour part so that 1.0 becomes 255, cutting the fraction: 0.5 gives 127.5 and then
// 127. Values outside 0 to 1 are not brought back to 255: 2.0 gives 510.
int32_t ColorComponent(double value)
{
    const double scaled = value * 255.0;
    // NaN compares false with both limits, so the clamp would let it through to an undefined
    // conversion.
    if (std::isnan(scaled))
    {
        return 0;
    }
    // Converting a double outside the int32_t range is undefined, so it is limited to that range
    // first.
    return static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

} // namespace

// The number counts the command word too: Define has 3 elements, the word, a name and a value.
// Handlers therefore find their arguments from a[1] on, and one that reads a[3] needs a 4 here,
// because it does no size check of its own.
const FontData::Command FontData::kCommands[] = {
    {L"Define", 3, &FontData::DoDefine},
    {L"CreateHorzSpanRectList", 4, &FontData::DoCreateHorzSpanRectList},
    {L"SetDefaultPointSize", 2, &FontData::DoSetDefaultPointSize},
    {L"SetCharMap", 3, &FontData::DoSetCharMap},
    {L"CreateLayer", 2, &FontData::DoCreateLayer},
    {L"CreateLayerFrom", 3, &FontData::DoCreateLayerFrom},
    {L"LayerRequireTags", 3, &FontData::DoLayerRequireTags},
    {L"LayerExcludeTags", 3, &FontData::DoLayerExcludeTags},
    {L"LayerPointRange", 4, &FontData::DoLayerPointRange},
    {L"LayerSetPointSize", 3, &FontData::DoLayerSetPointSize},
    {L"LayerSetImage", 3, &FontData::DoLayerSetImage},
    {L"LayerSetDrawMode", 3, &FontData::DoLayerSetDrawMode},
    {L"LayerSetColorMult", 3, &FontData::DoLayerSetColorMult},
    {L"LayerSetColorAdd", 3, &FontData::DoLayerSetColorAdd},
    {L"LayerSetAscent", 3, &FontData::DoLayerSetAscent},
    {L"LayerSetAscentPadding", 3, &FontData::DoLayerSetAscentPadding},
    {L"LayerSetLineSpacingOffset", 3, &FontData::DoLayerSetLineSpacingOffset},
    {L"LayerSetOffset", 3, &FontData::DoLayerSetOffset},
    {L"LayerSetCharWidths", 4, &FontData::DoLayerSetCharWidths},
    {L"LayerSetSpacing", 3, &FontData::DoLayerSetSpacing},
    {L"LayerSetImageMap", 4, &FontData::DoLayerSetImageMap},
    {L"LayerSetCharOffsets", 4, &FontData::DoLayerSetCharOffsets},
    {L"LayerSetKerningPairs", 4, &FontData::DoLayerSetKerningPairs},
    {L"LayerSetBaseOrder", 3, &FontData::DoLayerSetBaseOrder},
    {L"LayerSetCharOrders", 4, &FontData::DoLayerSetCharOrders},
};

// Starts the map as the identity, so a character stands for itself until SetCharMap or the letter
// pairing in LoadLegacy changes its entry.
FontData::FontData()
{
    for (size_t i = 0; i < charMap.size(); ++i)
    {
        charMap[i] = static_cast<uint8_t>(i);
    }
}

FontData::~FontData()
{
    // Layers point into the image cache; they go first.
    layerNames.clear();
    layers.clear();
}

// Gives up one reference and deletes the object when none is left, so it must have been made with
// new, and the caller must not touch it afterwards.
void FontData::Release()
{
    if (--refCount <= 0)
    {
        delete this;
    }
}

// An object loads successfully once; later calls return false before anything is changed. After a
// failed load `loaded` is still false, so a further call gets past this test.
bool FontData::Load(const std::string& descriptorPath, FontHost* fontHost)
{
    if (loaded)
    {
        return false;
    }
    // Must be set before parsing: image commands load through the host and ReportError shows its
    // text there. With a null host no image can be loaded and no message is shown.
    host = fontHost;
    // While this is empty, ReportError leaves out the line number and the command.
    commandText.clear();
    errorHeader =
        L"Font Descriptor Error in " + ShownText(Platform::Cp1251ToWide(descriptorPath)) + L": ";
    // Needed before the commands run, because LayerSetImage resolves file names against this
    // path's directory.
    path = descriptorPath;
    loaded = LoadDescriptor(descriptorPath);
    return loaded;
}

// Builds a single layer, named by the empty string, from a strip image and a text that holds the
// width of a space, the ascent, and then pairs of a character and its width. The image is not put
// into imageCache, so its owner must keep it alive as long as the layers use it.
bool FontData::LoadLegacy(Image* image, const std::string& textPath)
{
    if (loaded || image == nullptr)
    {
        return false;
    }
    FontLayer layer(this);
    layer.image = image;
    layer.ascent = image->height;
    layer.glyphBottom = image->height;
    layer.MakeGlyph(0);
    const auto bytes = Platform::DataFileOpener::ReadNamed(textPath, Platform::PathSource::Program,
                                                           Platform::DataKind::FontDescriptor);
    // Without the text the font still gets a layer, with the image's height as its ascent, but
    // `loaded` stays false and the call fails.
    if (!bytes)
    {
        AddLayer(L"", std::move(layer));
        return false;
    }
    path = textPath;
    std::istringstream in(*bytes);
    int32_t spaceWidth = 0;
    in >> spaceWidth >> layer.ascent;
    // The space has its own number at the head of the text because reading a character with >>
    // skips white space, so a pair could never name it. It gets a width but no image rectangle.
    layer.MakeGlyph(L' ')->width = spaceWidth;
    // Kept in 64 bits so that adding up many widths cannot overflow; the value is limited to
    // int32_t where a rectangle is made.
    int64_t x = 0;
    unsigned char c = 0;
    int32_t width = 0;
    // Ends at the end of the text or at the first pair that cannot be read; glyphs made up to then
    // are kept.
    while (in >> c >> width)
    {
        CharData& glyph = *layer.MakeGlyph(c);
        // Glyphs lie side by side over the full image height: widths 5 and 7 give rectangles at x
        // 0 and x 5, and the next one starts at 12.
        glyph.imageRect =
            Rect(int32_t(std::clamp<int64_t>(x, 0, INT32_MAX)), 0, width, image->height);
        glyph.width = width;
        x += width;
    }
    // A letter that has a width in one case only serves for both: with "A" present and "a"
    // missing, 'a' is mapped to 'A'. If both or neither have a width, the map is left alone. A
    // width of 0 counts as missing.
    for (wchar_t upper = L'A'; upper <= L'Z'; ++upper)
    {
        const wchar_t lower = upper + (L'a' - L'A');
        const bool upperHas = layer.Glyph(upper).width != 0;
        const bool lowerHas = layer.Glyph(lower).width != 0;
        if (!upperHas && lowerHas)
        {
            charMap[upper] = static_cast<uint8_t>(lower);
        }
        else if (upperHas && !lowerHas)
        {
            charMap[lower] = static_cast<uint8_t>(upper);
        }
    }
    AddLayer(L"", std::move(layer));
    loaded = true;
    return true;
}

// Characters beyond the table come back unchanged; the unsigned cast also keeps a negative wchar_t
// from being used as an index. The lookup is a single step: with a mapped to b and b to c, 'a'
// gives 'b'.
wchar_t FontData::MapChar(wchar_t c) const
{
    return static_cast<uint32_t>(c) < charMap.size() ? charMap[static_cast<uint32_t>(c)] : c;
}

bool FontData::ReportError(const std::wstring& message)
{
    DescParserW::ReportError(message);
    if (host == nullptr)
    {
        return false;
    }
    std::wstring text = errorHeader + ShownText(message);
    if (!commandText.empty())
    {
        text += L" on Line " + std::to_wstring(commandLine) + L": " + ShownText(commandText);
    }
    host->ShowFatalError(text);
    return false;
}

// The first element is taken as the command word, so the list must not be empty and must begin
// with a single value.
bool FontData::ExecuteCommand(ListDataElement& command)
{
    const std::wstring& word = TokenText(*command.elements.front());
    for (const Command& entry : kCommands)
    {
        if (SameWord(word, entry.name))
        {
            // This is what lets the handlers index their arguments without testing the size. A
            // known word with a wrong count ends the search here and is not reported as unknown.
            if (command.elements.size() != entry.count)
            {
                return ReportError(kInvalidParameterCount);
            }
            return (this->*entry.handler)(command.elements);
        }
    }
    return ReportError(kUnknownCommand);
}

bool FontData::TypeError()
{
    return ReportError(kInvalidParameterType);
}

// Finds a layer by name. A list fails without a message, leaving that to the caller, while a name
// not found is reported here. `layer` is set only on success.
bool FontData::GetLayer(const DataElement& element, FontLayer*& layer)
{
    if (element.isList)
    {
        return false;
    }
    // Names are stored upper-cased by ReadName, so the same folding is needed here; "Main" and
    // "MAIN" mean one layer.
    auto found = layerNames.find(UpperCaseCp1251W(TokenText(element)));
    if (found == layerNames.end())
    {
        return ReportError(kUndefinedLayer);
    }
    layer = found->second;
    return true;
}

// Reads a single value as an upper-cased name, the form that layerNames is keyed by. It reports
// nothing itself.
bool FontData::ReadName(const DataElement& element, std::wstring& name) const
{
    if (element.isList)
    {
        return false;
    }
    name = UpperCaseCp1251W(TokenText(element));
    return true;
}

// Fails silently on a list or on text that is no integer, and sets no range; a caller that needs
// limits adds them.
bool FontData::ReadInt(const DataElement& element, int32_t& value) const
{
    return !element.isList && ParseIntW(TokenText(element), value);
}

// Accepts 0 to kMaxSize, both included. `value` may already hold the refused number when this
// returns false.
bool FontData::ReadSize(const DataElement& element, int32_t& value) const
{
    return ReadInt(element, value) && value >= 0 && value <= kMaxSize;
}

// Reports its own failure, so callers just return false. The layer pointer may be used only after
// a true result.
bool FontData::ReadLayerAndInt(const Arguments& a, FontLayer*& layer, int32_t& value)
{
    if (!GetLayer(*a[1], layer) || !ReadInt(*a[2], value))
    {
        return TypeError();
    }
    return true;
}

// Success promises two lists of equal length, so callers can walk both with one index. The
// strings' own lengths are not checked here: widths and orders need one character, kerning needs
// two.
bool FontData::ReadCharsAndInts(const Arguments& a, FontLayer*& layer,
                                std::vector<std::wstring>& chars, std::vector<int32_t>& values)
{
    if (!GetLayer(*a[1], layer) || !GetStringList(*a[2], chars) || !GetIntList(*a[3], values))
    {
        return TypeError();
    }
    if (chars.size() != values.size())
    {
        return ReportError(kListSizeMismatch);
    }
    return true;
}

// Works like ReadCharsAndInts, but the values stay a list of elements, since an entry is itself a
// list (a rectangle or an offset) that the caller reads with GetIntList.
bool FontData::ReadCharsAndList(const Arguments& a, FontLayer*& layer,
                                std::vector<std::wstring>& chars, ListDataElement& values)
{
    if (!GetLayer(*a[1], layer) || !GetStringList(*a[2], chars) || !DataToList(*a[3], values))
    {
        return TypeError();
    }
    if (chars.size() != values.elements.size())
    {
        return ReportError(kListSizeMismatch);
    }
    return true;
}

// The layer joins the list before its name is checked. With a duplicate name the error is
// reported, the new layer stays in the list, and the name goes on meaning the first one.
void FontData::AddLayer(const std::wstring& name, FontLayer layer)
{
    layers.push_back(std::move(layer));
    if (layerNames.count(name) != 0)
    {
        ReportError(kLayerExists);
        return;
    }
    // GetLayer hands this address out for the rest of the load, so `layers` must be a container
    // that does not move its elements when another is added.
    layerNames[name] = &layers.back();
}

bool FontData::DoDefine(const Arguments& a)
{
    switch (Define(*a[1], *a[2]))
    {
    case DefineResult::Made:
        return true;
    case DefineResult::BadName:
        return TypeError();
    case DefineResult::BadValue:
        // Returns false with no message from this handler, unlike a bad name.
        break;
    }
    return false;
}

// Defines a list of rectangles laid side by side from a start rectangle and a list of widths.
// Start (10, 0, 0, 20) with widths (5, 7) gives (10, 0, 5, 20) and (15, 0, 7, 20); the start's
// third number is replaced by the widths.
bool FontData::DoCreateHorzSpanRectList(const Arguments& a)
{
    std::wstring name;
    std::vector<int32_t> start;
    std::vector<int32_t> widths;
    if (!ReadName(*a[1], name) || !GetIntList(*a[2], start) || start.size() != 4 ||
        !GetIntList(*a[3], widths))
    {
        return TypeError();
    }
    auto list = std::make_unique<ListDataElement>();
    // 64 bits keep the running sum from overflowing, however long the list of widths is.
    int64_t x = start[0];
    for (int32_t width : widths)
    {
        auto rect = std::make_unique<ListDataElement>();
        for (int64_t value : {x, int64_t(start[1]), int64_t(width), int64_t(start[3])})
        {
            // The numbers go back to text because a single element holds a string, as if the list
            // had been written out in the descriptor.
            rect->elements.push_back(std::make_unique<SingleDataElementW>(std::to_wstring(value)));
        }
        list->elements.push_back(std::move(rect));
        x += width;
    }
    StoreDefine(name, std::move(list));
    return true;
}

bool FontData::DoSetDefaultPointSize(const Arguments& a)
{
    int32_t size = 0;
    if (!ReadSize(*a[1], size))
    {
        return TypeError();
    }
    defaultPointSize = size;
    return true;
}

bool FontData::DoSetCharMap(const Arguments& a)
{
    std::vector<std::wstring> from;
    std::vector<std::wstring> to;
    if (!GetStringList(*a[1], from) || !GetStringList(*a[2], to))
    {
        return TypeError();
    }
    if (from.size() != to.size())
    {
        return ReportError(kListSizeMismatch);
    }
    // A bad pair is skipped and the others still take effect; the error is reported once, after
    // the loop. The per-character layer commands below work the same way.
    bool typeError = false;
    for (size_t i = 0; i < from.size(); ++i)
    {
        if (from[i].size() != 1 || to[i].size() != 1)
        {
            typeError = true;
            continue;
        }
        // Both characters are cut to their low byte, which keeps the index within 0 to 255.
        charMap[static_cast<uint32_t>(from[i][0]) & 0xFF] =
            static_cast<uint8_t>(static_cast<uint32_t>(to[i][0]) & 0xFF);
    }
    return typeError ? TypeError() : true;
}

bool FontData::DoCreateLayer(const Arguments& a)
{
    std::wstring name;
    if (!ReadName(*a[1], name))
    {
        return TypeError();
    }
    AddLayer(name, FontLayer(this));
    return true;
}

bool FontData::DoCreateLayerFrom(const Arguments& a)
{
    std::wstring name;
    FontLayer* source = nullptr;
    // The source is looked up among the names stored so far, so it must come from an earlier
    // command.
    if (!ReadName(*a[1], name) || !GetLayer(*a[2], source))
    {
        return TypeError();
    }
    AddLayer(name, FontLayer(*source));
    return true;
}

// Serves both tag commands. Tags are added to those the layer already has, so repeated commands
// build up, and they are upper-cased to make case irrelevant.
bool FontData::AddTags(const Arguments& a, bool required)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> tags;
    if (!GetLayer(*a[1], layer) || !GetStringList(*a[2], tags))
    {
        return TypeError();
    }
    for (const std::wstring& tag : tags)
    {
        (required ? layer->requiredTags : layer->excludedTags).push_back(UpperCaseCp1251W(tag));
    }
    return true;
}

bool FontData::DoLayerRequireTags(const Arguments& a)
{
    return AddTags(a, true);
}

bool FontData::DoLayerExcludeTags(const Arguments& a)
{
    return AddTags(a, false);
}

bool FontData::DoLayerPointRange(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t low = 0;
    int32_t high = 0;
    // ReadSize cannot be used here because -1 is accepted as well as 0 to kMaxSize.
    const auto bound = [](int32_t v) { return v == -1 || (v >= 0 && v <= kMaxSize); };
    if (!GetLayer(*a[1], layer) || !ReadInt(*a[2], low) || !ReadInt(*a[3], high) || !bound(low) ||
        !bound(high))
    {
        return TypeError();
    }
    layer->minPointSize = low;
    layer->maxPointSize = high;
    return true;
}

bool FontData::DoLayerSetPointSize(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t size = 0;
    if (!GetLayer(*a[1], layer) || !ReadSize(*a[2], size))
    {
        return TypeError();
    }
    layer->pointSize = size;
    return true;
}

// Returns the image for a resolved path, loading it on first use. The cache owns it and callers
// get a plain pointer, so layers naming the same file share one image. A failed load is not
// remembered, so the next request tries again.
Image* FontData::CachedImage(const std::string& resolved)
{
    auto cached = imageCache.find(resolved);
    if (cached != imageCache.end())
    {
        return cached->second.get();
    }
    // Tested after the cache lookup, so an image already held is returned even without a host.
    if (host == nullptr || !Platform::PathResolver::IsDataPath(resolved))
    {
        return nullptr;
    }
    std::unique_ptr<Image> image = host->LoadImageFromFile(resolved);
    if (!image)
    {
        return nullptr;
    }
    // The conversion exists for MemoryImage; another kind of image is kept as it was loaded.
    if (auto* memory = dynamic_cast<MemoryImage*>(image.get()))
    {
        memory->ConvertToPalette();
    }
    // The pointer is taken before the move, which leaves `image` empty.
    Image* kept = image.get();
    imageCache[resolved] = std::move(image);
    return kept;
}

bool FontData::DoLayerSetImage(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::wstring file;
    if (!GetLayer(*a[1], layer) || !GetString(*a[2], file))
    {
        return TypeError();
    }
    const std::string narrow = NarrowString(file);
    // Created before the load so that its remark can be added to the error message below.
    Platform::RefusalCapture refusals;
    // An empty name fails without a lookup. A relative name is taken from the descriptor's
    // directory, not the working directory.
    Image* image = narrow.empty() ? nullptr : CachedImage(ResolvePath(narrow, GetFileDir(path)));
    if (image == nullptr)
    {
        return ReportError(kImageLoadFailed + Platform::Cp1251ToWide(refusals.TakeRemark()));
    }
    // Reached only with an image, so a failed command leaves the layer's earlier one in place.
    layer->image = image;
    return true;
}

bool FontData::DoLayerSetDrawMode(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t mode = 0;
    if (!ReadLayerAndInt(a, layer, mode))
    {
        // The helper has already reported the failure; calling TypeError here would show a second
        // message.
        return false;
    }
    if (mode != 0 && mode != 1)
    {
        return TypeError();
    }
    layer->drawMode = mode;
    return true;
}

// Needs exactly four numbers and passes them to Color in the order written. On failure `color` is
// untouched and the caller reports.
bool FontData::ReadColor(const DataElement& element, Color& color)
{
    std::vector<double> values;
    if (!GetDoubleList(element, values) || values.size() != 4)
    {
        return false;
    }
    color = Color(ColorComponent(values[0]), ColorComponent(values[1]), ColorComponent(values[2]),
                  ColorComponent(values[3]));
    return true;
}

bool FontData::DoLayerSetColorMult(const Arguments& a)
{
    FontLayer* layer = nullptr;
    Color color;
    if (!GetLayer(*a[1], layer) || !ReadColor(*a[2], color))
    {
        return TypeError();
    }
    layer->colorMult = color;
    return true;
}

bool FontData::DoLayerSetColorAdd(const Arguments& a)
{
    FontLayer* layer = nullptr;
    Color color;
    if (!GetLayer(*a[1], layer) || !ReadColor(*a[2], color))
    {
        return TypeError();
    }
    layer->colorAdd = color;
    return true;
}

bool FontData::DoLayerSetAscent(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t value = 0;
    // The comma expression makes the result true whatever was stored; the bare assignment would
    // turn an ascent of 0 into a failed command. The && keeps the null layer from being used when
    // reading fails. The four setters that follow use the same form.
    return ReadLayerAndInt(a, layer, value) && ((layer->ascent = value), true);
}

bool FontData::DoLayerSetAscentPadding(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t value = 0;
    return ReadLayerAndInt(a, layer, value) && ((layer->ascentPadding = value), true);
}

bool FontData::DoLayerSetLineSpacingOffset(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t value = 0;
    return ReadLayerAndInt(a, layer, value) && ((layer->lineSpacingOffset = value), true);
}

// Negative spacing is accepted, since ReadLayerAndInt sets no range.
bool FontData::DoLayerSetSpacing(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t value = 0;
    return ReadLayerAndInt(a, layer, value) && ((layer->spacing = value), true);
}

bool FontData::DoLayerSetBaseOrder(const Arguments& a)
{
    FontLayer* layer = nullptr;
    int32_t value = 0;
    return ReadLayerAndInt(a, layer, value) && ((layer->baseOrder = value), true);
}

bool FontData::DoLayerSetOffset(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::vector<int32_t> offset;
    // Exactly two integers are needed, x and then y; either may be negative.
    if (!GetLayer(*a[1], layer) || !GetIntList(*a[2], offset) || offset.size() != 2)
    {
        return TypeError();
    }
    layer->offsetX = offset[0];
    layer->offsetY = offset[1];
    return true;
}

bool FontData::DoLayerSetCharWidths(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    std::vector<int32_t> widths;
    if (!ReadCharsAndInts(a, layer, chars, widths))
    {
        return false;
    }
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        // Stays null when the string is not exactly one character long, so the test below catches
        // that too. The glyph is made before the width is checked, so a refused width leaves the
        // glyph's width as it was.
        CharData* glyph = chars[i].size() == 1 ? layer->MakeGlyph(chars[i][0]) : nullptr;
        if (glyph == nullptr || widths[i] < 0 || widths[i] > kMaxSize)
        {
            typeError = true;
            continue;
        }
        glyph->width = widths[i];
    }
    return typeError ? TypeError() : true;
}

bool FontData::DoLayerSetCharOrders(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    std::vector<int32_t> orders;
    if (!ReadCharsAndInts(a, layer, chars, orders))
    {
        return false;
    }
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        CharData* glyph = chars[i].size() == 1 ? layer->MakeGlyph(chars[i][0]) : nullptr;
        if (glyph == nullptr)
        {
            typeError = true;
            continue;
        }
        // Any integer is taken as an order, so a string of the wrong length is what this loop has
        // to catch.
        glyph->order = orders[i];
    }
    return typeError ? TypeError() : true;
}

bool FontData::DoLayerSetImageMap(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement rects;
    if (!ReadCharsAndList(a, layer, chars, rects))
    {
        return false;
    }
    // The rectangles are checked against the image's size, so LayerSetImage must come before this
    // command.
    if (layer->image == nullptr)
    {
        return ReportError(kImageNotSet);
    }
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int32_t> r;
        CharData* glyph = chars[i].size() == 1 ? layer->MakeGlyph(chars[i][0]) : nullptr;
        // A malformed entry is skipped and reported at the end. The sizes are tested here, so the
        // edge sums below work with widths and heights of 0 or more.
        if (glyph == nullptr || !GetIntList(*rects.elements[i], r) || r.size() != 4 || r[2] < 0 ||
            r[3] < 0 || r[2] > kMaxSize || r[3] > kMaxSize)
        {
            typeError = true;
            continue;
        }
        // The sums are 64-bit because a large x plus a width could overflow int32_t. Reaching the
        // edge is allowed: in an image 100 wide, x 90 with width 10 fits and width 11 does not.
        // Unlike a malformed entry, this stops the command at once.
        if (r[0] < 0 || r[1] < 0 || int64_t(r[0]) + r[2] > layer->image->width ||
            int64_t(r[1]) + r[3] > layer->image->height)
        {
            return ReportError(kRectangleOutOfBounds);
        }
        glyph->imageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    // Measured once after the loop, so that it takes in the rectangles just set.
    layer->glyphBottom = layer->MeasureGlyphBottom();
    return typeError ? TypeError() : true;
}

bool FontData::DoLayerSetCharOffsets(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement offsets;
    if (!ReadCharsAndList(a, layer, chars, offsets))
    {
        return false;
    }
    bool typeError = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int32_t> offset;
        CharData* glyph = chars[i].size() == 1 ? layer->MakeGlyph(chars[i][0]) : nullptr;
        // Both numbers must be present before either is stored, so a bad entry leaves the glyph's
        // offset unchanged.
        if (glyph == nullptr || !GetIntList(*offsets.elements[i], offset) || offset.size() != 2)
        {
            typeError = true;
            continue;
        }
        glyph->offsetX = offset[0];
        glyph->offsetY = offset[1];
    }
    return typeError ? TypeError() : true;
}

// Takes strings of two characters: the adjustment is stored with the first one's glyph, under the
// second.
bool FontData::DoLayerSetKerningPairs(const Arguments& a)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> pairs;
    std::vector<int32_t> values;
    if (!ReadCharsAndInts(a, layer, pairs, values))
    {
        return false;
    }
    bool typeError = false;
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        if (pairs[i].size() != 2)
        {
            typeError = true;
            continue;
        }
        if (!layer->HasPage(pairs[i][0]))
        {
            return true;
        }
        // Only the low byte is kept, read as a signed number, so the usable range is -128 to 127:
        // -3 stays -3, but 200 becomes -56.
        layer->MakeGlyph(pairs[i][0])
            ->SetKerning(pairs[i][1], static_cast<int8_t>(static_cast<uint8_t>(values[i] & 0xFF)));
    }
    return typeError ? TypeError() : true;
}

} // namespace Vorn
