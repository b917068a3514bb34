/*
 * Turns XML descriptions into records for images, sounds and fonts, then loads, hands out and
 * frees what those records describe. ParseSection takes items from the reader and passes each
 * element to its parser; the image, sound and font parsers create their record through AddRecord,
 * which puts it in one of three owning maps and in the list of the current group.
 * StartLoadingGroup picks such a list and LoadNextResource walks it, with the host doing the
 * actual loading, after which the getters find resources by id. The reader and the current group
 * must be set before parsing, and a group parsed before it is loaded. Parsing, loading and the
 * getters share one error state: once Fail has set it, loading stops until StartLoadingGroup
 * clears it.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/core/Paths.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/ResourceHost.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/XmlReader.h"
#include "platform/system/PathResolver.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace Vorn
{

namespace
{

// Paths that start with one of these marks do not name a file. They are compared exactly, letter
// case included, and ReadPath lets them through because of the leading "!".
constexpr const char* kProgramPath = "!program";
constexpr const char* kSysFontPrefix = "!sys:";
constexpr const char* kRefFontPrefix = "!ref:";

// Description text as the program's narrow text (Windows-1251); lossless tells whether
// every character had a byte.
std::string ToNarrow(const std::wstring& text, bool* lossless = nullptr)
{
    return Platform::Utf8ToCp1251(Platform::WideToUtf8(text), lossless);
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The value of an attribute whose name, compared without regard to case, is the given
// lower-case name; null when there is none.
const std::wstring* FindAttribute(const XmlReaderItem& item, const wchar_t* name)
{
    // The pointer refers into the item, so it is good only while the item is unchanged. If two
    // names differ only in case, the first in the container's order wins.
    for (const auto& [key, value] : item.attributes)
    {
        if (LowerCaseCp1251W(key) == name)
            return &value;
    }
    return nullptr;
}

// Only the presence of the attribute counts: bold="false" sets a flag just as bold="true" does.
bool HasAttribute(const XmlReaderItem& item, const wchar_t* name)
{
    return FindAttribute(item, name) != nullptr;
}

// A number written in ASCII, white space around it ignored, the whole text used.
template <class Number, class... Format>
std::optional<Number> ParseNumber(const std::wstring& text, Format... format)
{
    // from_chars does not skip leading white space and stops at trailing white space, so both ends
    // are trimmed first. Text that is empty or all blanks has no number.
    const size_t first = text.find_first_not_of(L" \t\r\n");
    const size_t last = text.find_last_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::nullopt;
    std::string ascii;
    for (size_t i = first; i <= last; ++i)
    {
        // wchar_t is signed on some platforms, hence the test below 0. The check also keeps the
        // cast to char below from turning a wide character into an unrelated digit.
        if (text[i] < 0 || text[i] > 0x7F)
            return std::nullopt;
        ascii += char(text[i]);
    }
    Number value{};
    const char* end = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, format...);
    // An overflowing value sets error, and leftover text leaves stop short of end: "12px" stops at
    // "p" and is refused, as is "1 2". A leading "+" is refused too, since from_chars does not
    // accept one.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInt(const std::wstring& text, int32_t least, int32_t most)
{
    // Text that is no number and a number outside least..most give the same empty result, so
    // callers report both with one message.
    const std::optional<int32_t> value = ParseNumber<int32_t>(text, 10);
    if (!value || *value < least || *value > most)
        return std::nullopt;
    return value;
}

// Hexadecimal with or without "0x".
std::optional<uint32_t> ParseHex(const std::wstring& text)
{
    std::wstring digits = text;
    const size_t first = digits.find_first_not_of(L" \t\r\n");
    // from_chars does not take a "0x" prefix even in base 16, so it is cut out here: " 0xFF8000"
    // becomes " FF8000", and ParseNumber trims the blank. The match is for a lower-case x; "0XFF"
    // stops at the X and is refused.
    if (first != std::wstring::npos && digits.compare(first, 2, L"0x") == 0)
        digits.erase(first, 2);
    return ParseNumber<uint32_t>(digits, 16);
}

// Comma-separated integers; empty items are skipped.
std::optional<std::vector<int32_t>> ParseIntList(const std::wstring& text, int32_t least,
                                                 int32_t most, size_t longest)
{
    std::vector<int32_t> values;
    size_t start = 0;
    // The test is <= so that the position just after a final comma is still visited as an empty
    // item. The last item sets start to size + 1, which ends the loop.
    while (start <= text.size())
    {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring item = text.substr(start, end - start);
        start = end + 1;
        if (item.find_first_not_of(L" \t\r\n") == std::wstring::npos)
            continue;
        const std::optional<int32_t> value = ParseInt(item, least, most);
        // One bad item refuses the whole list, and so does one item more than longest. "1,,3"
        // gives {1, 3}, and a text without items gives an empty list, not a failure.
        if (!value || values.size() >= longest)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::string InvalidValue(const wchar_t* name)
{
    return "Invalid value for '" + NarrowString(name) + "'.";
}

} // namespace

// ---------------------------------------------------------------------------
// Records

ResourceManager::SoundRes::~SoundRes()
{
    // The qualified name makes plain that no override in a derived class can run during
    // destruction. The slot is given back to the host here, which is why the host has to outlive
    // the manager.
    SoundRes::DeleteResource();
}

void ResourceManager::SoundRes::DeleteResource()
{
    if (soundId != -1 && host)
        host->ReleaseSound(soundId);
    // With the id back at -1 a second call releases nothing, so the destructor may follow an
    // earlier DeleteResource.
    soundId = -1;
}

// ---------------------------------------------------------------------------
// Manager

ResourceManager::ResourceManager(ResourceHost* owner) : host(owner) {}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::Fail(const std::string& text)
{
    // Later failures are often consequences of the first, so its text is kept and theirs are
    // dropped.
    if (failed)
        return false;
    failed = true;
    errorText = text;
    if (xmlReader && xmlReader->GetLineNumber() > 0)
        errorText += " on Line " + std::to_string(xmlReader->GetLineNumber());
    if (xmlReader && !xmlReader->GetFileName().empty())
        errorText += " in File '" + xmlReader->GetFileName() + "'";
    return false;
}

void ResourceManager::ClearError()
{
    failed = false;
    errorText.clear();
}

// ---------------------------------------------------------------------------
// Parsing

bool ResourceManager::ReadItem(XmlReaderItem& item)
{
    if (!xmlReader)
        return Fail("No XML reader.");
    // The end of the input is a failure as well, because a section has to be closed by its own end
    // element.
    if (xmlReader->NextItem(item))
        return true;
    return Fail(xmlReader->HadError() ? ToNarrow(xmlReader->GetErrorText())
                                      : "Unexpected End of File");
}

bool ResourceManager::ParseSection()
{
    using Parser = bool (ResourceManager::*)(const XmlReaderItem&);
    // Element names must match exactly, unlike attribute names. The parsers are virtual, and a
    // call through a member pointer still reaches the override of a derived class.
    static const std::map<std::wstring, Parser> kParsers = {
        {L"Image", &ResourceManager::ParseImageElement},
        {L"Sound", &ResourceManager::ParseSoundElement},
        {L"Font", &ResourceManager::ParseFontElement},
        {L"SetDefaults", &ResourceManager::ParseSetDefaults},
    };

    XmlReaderItem item;
    for (;;)
    {
        if (!ReadItem(item))
            return false;
        switch (item.kind)
        {
        case XmlReaderItem::StartElement:
        {
            const auto parser = kParsers.find(item.value);
            if (parser == kParsers.end())
                return Fail("Invalid Section '" + ToNarrow(item.value) + "'");
            // The parser works from the start element's attributes alone; the item after it must
            // be the matching end. ReadItem overwrites item, so the parser has to be finished with
            // it by then.
            if (!(this->*parser->second)(item) || !ReadItem(item))
                return false;
            if (item.kind != XmlReaderItem::EndElement)
                return Fail("Unexpected element found.");
            break;
        }
        // Ends of inner elements are consumed in the case above, so an end element that arrives
        // here closes the section.
        case XmlReaderItem::EndElement:
            return true;
        case XmlReaderItem::Text:
            return Fail("Element Not Expected '" + ToNarrow(item.value) + "'");
        // Other kinds of item are skipped between elements, though inside an element they fail the
        // check above.
        default:
            break;
        }
    }
}

bool ResourceManager::ParseCommonAttributes(const XmlReaderItem& item,
                                            std::unique_ptr<BaseRes>& record, ResMap& map)
{
    // Lets AddRecord tell a duplicate id, which may be allowed, from the other failures, which are
    // final.
    alreadyDefined = false;
    const std::wstring* path = FindAttribute(item, L"path");
    if (!path)
        return Fail("No path specified.");

    // The record is filled in before the duplicate check because AddRecord copies these fields
    // into the existing record when a redefinition is allowed.
    record->attributes = item.attributes;
    if (!ReadPath(*path, defaultPath, true, record->path))
        return false;
    record->fromProgram = record->path == kProgramPath;

    const std::wstring* id = FindAttribute(item, L"id");
    // The prefix goes in front of both an explicit id and one taken from the file name: prefix
    // "UI_" with id "Logo" gives "UI_Logo".
    record->id = defaultIdPrefix + (id ? ToNarrow(*id) : GetFileName(record->path, true));
    record->resourceGroup = currentGroup;

    // The entry is first reserved with a null pointer and filled below. On a duplicate the map is
    // left as it was and the record stays with the caller.
    const auto [where, inserted] = map.try_emplace(record->id, nullptr);
    if (!inserted)
    {
        alreadyDefined = true;
        return Fail("Resource already defined.");
    }
    // The group list holds a plain pointer while the map owns the record. Moving the unique_ptr
    // does not move the record, and freeing a resource keeps its record, so the pointer stays
    // good.
    groups[currentGroup].push_back(record.get());
    where->second = std::move(record);
    return true;
}

bool ResourceManager::ReadPath(const std::wstring& value, const std::string& folder,
                               bool programNames, std::string& path)
{
    bool lossless = true;
    path = ToNarrow(value, &lossless);
    // Special names get neither the folder nor the data path check. A name that lost characters in
    // the conversion is not let through and fails below.
    if (programNames && path.starts_with('!') && lossless)
        return true;
    path = folder + path;
    // The check runs on the joined path, so a folder and a name that lead outside the data folder
    // only together are caught too. Lossy text is refused because the converted name could mean
    // another file. The output path is set even when this fails.
    if (!lossless || !Platform::PathResolver::IsDataPath(path))
        return Fail("Invalid path '" + path + "'");
    return true;
}

// The record an element's own attributes go to: the new one once it is in the map, or
// for an allowed redefinition the one already there; null on failure.
template <class Res>
Res* ResourceManager::AddRecord(const XmlReaderItem& item, ResMap& map, std::unique_ptr<Res> made)
{
    // Taken before ownership moves into the map; the address stays valid afterwards.
    Res* const added = made.get();
    std::unique_ptr<BaseRes> record = std::move(made);
    if (ParseCommonAttributes(item, record, map))
        return added;
    // Goes on only for a duplicate id with redefinition allowed; for the rest the error already
    // recorded stands.
    if (!record || !redefinitionAllowed || !alreadyDefined)
        return nullptr;

    ClearError();
    alreadyDefined = false;
    // The existing record keeps its id, its group and anything already loaded, and it does not
    // join the current group. The parser then writes the element's attributes over it, so values
    // such as rows or volume keep their earlier setting when the new element leaves them out.
    BaseRes& existing = *map.at(record->id);
    existing.path = record->path;
    existing.fromProgram = record->fromProgram;
    existing.attributes = record->attributes;
    // The cast holds because each map receives records of one type: images only ImageRes, sounds
    // only SoundRes, fonts only FontRes.
    return static_cast<Res*>(&existing);
}

bool ResourceManager::ParseImageElement(const XmlReaderItem& item)
{
    ImageRes* res = AddRecord(item, images, std::make_unique<ImageRes>());
    if (!res)
        return false;

    ResourceImageOptions& options = res->options;
    options.palletize = !HasAttribute(item, L"nopal");
    options.a4r4g4b4 = HasAttribute(item, L"a4r4g4b4");
    options.a8r8g8b8 = HasAttribute(item, L"a8r8g8b8");
    options.ddSurface = HasAttribute(item, L"ddsurface");
    options.minSubdivide = HasAttribute(item, L"minsubdivide");
    const bool is3D = host->Is3DAccelerated();
    // "nobits" applies everywhere, the other two only with or without 3D acceleration. The choice
    // is made while parsing and is not revisited at load time.
    options.purgeBits =
        HasAttribute(item, L"nobits") || HasAttribute(item, is3D ? L"nobits3d" : L"nobits2d");
    res->noAlpha = HasAttribute(item, L"noalpha");

    // The table holds references into the record, so ReadPath writes straight to its fields.
    // Passing false for programNames means a name starting with "!" is treated like an ordinary
    // path here.
    const struct
    {
        const wchar_t* name;
        std::string& path;
    } alphaPaths[] = {{L"alphaimage", res->alphaImage}, {L"alphagrid", res->alphaGrid}};
    for (const auto& alpha : alphaPaths)
    {
        const std::wstring* value = FindAttribute(item, alpha.name);
        if (value && !ReadPath(*value, defaultPath, false, alpha.path))
            return false;
    }
    if (const std::wstring* value = FindAttribute(item, L"alphacolor"))
    {
        const std::optional<uint32_t> color = ParseHex(*value);
        if (!color)
            return Fail(InvalidValue(L"alphacolor"));
        res->alphaColor = *color;
    }
    if (const std::wstring* value = FindAttribute(item, L"variant"))
        res->variant = ToNarrow(*value);

    const struct
    {
        const wchar_t* name;
        int32_t& count;
    } cells[] = {{L"rows", options.rows}, {L"cols", options.columns}};
    for (const auto& cell : cells)
    {
        const std::wstring* value = FindAttribute(item, cell.name);
        if (!value)
            continue;
        // A count of at least 1 is what keeps the divisions in MergeAlphaGrid from dividing by
        // zero. The upper bound keeps rows * columns at 2^28 or less, which fits an int32_t.
        const std::optional<int32_t> count = ParseInt(*value, 1, kMaxCells);
        if (!count)
            return Fail(InvalidValue(cell.name));
        cell.count = *count;
    }
    // Has to come after rows and cols, because the bound on frame map entries is computed from
    // them.
    return ParseAnimation(item, *res);
}

bool ResourceManager::ParseAnimation(const XmlReaderItem& item, ImageRes& res)
{
    static const std::map<std::wstring, int32_t> kKinds = {
        {L"none", ImageAnimation::None},
        {L"once", ImageAnimation::Once},
        {L"loop", ImageAnimation::Loop},
        {L"pingpong", ImageAnimation::PingPong},
    };
    const std::wstring* anim = FindAttribute(item, L"anim");
    if (!anim)
        return true;
    const auto kind = kKinds.find(LowerCaseCp1251W(*anim));
    if (kind == kKinds.end())
        return Fail("Invalid animation type.");
    ImageAnimation& animation = res.options.animation;
    // Starts from defaults so that a redefinition does not inherit frame lists from the earlier
    // description.
    animation = ImageAnimation{};
    animation.kind = kind->second;
    if (animation.kind == ImageAnimation::None)
        return true;

    struct Delay
    {
        const wchar_t* name;
        int32_t value;
    };
    Delay delays[] = {{L"framedelay", 0}, {L"begindelay", 0}, {L"enddelay", 0}};
    for (Delay& delay : delays)
    {
        const std::wstring* value = FindAttribute(item, delay.name);
        if (!value)
            continue;
        const std::optional<int32_t> parsed = ParseInt(*value, 0, kMaxFrameDelay);
        if (!parsed)
            return Fail(InvalidValue(delay.name));
        delay.value = *parsed;
    }
    if (const std::wstring* value = FindAttribute(item, L"perframedelay"))
    {
        // At most 32768 delays of at most 65535 add up to 2,147,450,880, just within an int32_t.
        auto list = ParseIntList(*value, 0, kMaxFrameDelay, kMaxFrames);
        if (!list)
            return Fail(InvalidValue(L"perframedelay"));
        animation.frameDelays = std::move(*list);
    }
    if (const std::wstring* value = FindAttribute(item, L"framemap"))
    {
        // Cells are numbered from 0 across the whole grid: 4 rows of 5 columns allow 0 to 19.
        const int32_t lastCell = res.options.rows * res.options.columns - 1;
        auto list = ParseIntList(*value, 0, lastCell, kMaxFrames);
        if (!list)
            return Fail(InvalidValue(L"framemap"));
        animation.frameMap = std::move(*list);
    }
    animation.frameDelay = delays[0].value;
    // For a strip this is the number of its cells, whichever way it runs: 1 x 8 and 8 x 1 both
    // give 8. The table is built last, once the delays and the map are in place.
    const int32_t cellCount = std::max(res.options.rows, res.options.columns);
    animation.BuildFrameTable(cellCount, delays[1].value, delays[2].value);
    return true;
}

bool ResourceManager::ParseSoundElement(const XmlReaderItem& item)
{
    SoundRes* res = AddRecord(item, sounds, std::make_unique<SoundRes>(host));
    if (!res)
        return false;
    if (const std::wstring* value = FindAttribute(item, L"volume"))
    {
        const std::optional<double> volume = ParseNumber<double>(*value);
        // from_chars accepts "inf" and "nan" for a double, so finiteness needs its own test.
        // Negative volumes pass and mean that LoadSoundRes sets none.
        if (!volume || !std::isfinite(*volume))
            return Fail(InvalidValue(L"volume"));
        res->volume = *volume;
    }
    if (const std::wstring* value = FindAttribute(item, L"pan"))
    {
        // The full range is allowed, so this fails only for text that is no integer or does not
        // fit 32 bits.
        const std::optional<int32_t> pan = ParseInt(*value, INT32_MIN, INT32_MAX);
        if (!pan)
            return Fail(InvalidValue(L"pan"));
        res->pan = *pan;
    }
    return true;
}

bool ResourceManager::ParseFontElement(const XmlReaderItem& item)
{
    FontRes* res = AddRecord(item, fonts, std::make_unique<FontRes>());
    if (!res)
        return false;
    const std::wstring* image = FindAttribute(item, L"image");
    // The glyph picture's path is taken as written, without the default folder that goes in front
    // of the font's own path.
    if (image && !ReadPath(*image, "", false, res->imagePath))
        return false;
    if (const std::wstring* value = FindAttribute(item, L"tags"))
        res->tags = ToNarrow(*value);
    // Size and style belong to system fonts; for other fonts these attributes are not read.
    if (!res->path.starts_with(kSysFontPrefix))
        return true;

    res->sysFont = true;
    const std::wstring* size = FindAttribute(item, L"size");
    const std::optional<int32_t> points =
        size ? ParseNumber<int32_t>(*size, 10) : std::optional<int32_t>();
    // A missing size, one that is no number, one too large for 32 bits and one below 1 all end
    // here. The next check is for readable sizes over the limit.
    if (!points || *points < 1)
        return Fail("SysFont needs point size");
    if (*points > kMaxFontSize)
        return Fail(InvalidValue(L"size"));
    res->size = *points;
    res->bold = HasAttribute(item, L"bold");
    res->italic = HasAttribute(item, L"italic");
    res->shadow = HasAttribute(item, L"shadow");
    res->underline = HasAttribute(item, L"underline");
    return true;
}

bool ResourceManager::ParseSetDefaults(const XmlReaderItem& item)
{
    if (const std::wstring* value = FindAttribute(item, L"path"))
    {
        // The folder ends up empty or with a "/" to join on: "art", "art/" and "art\" all become
        // "art/". An empty value or a lone separator clears it. It is not checked here, since
        // ReadPath checks each joined path. The setting holds for later elements, across sections,
        // until it is set again.
        defaultPath = ToNarrow(*value);
        if (!defaultPath.empty() && IsSeparator(defaultPath.back()))
            defaultPath.pop_back();
        if (!defaultPath.empty())
            defaultPath += '/';
    }
    if (const std::wstring* value = FindAttribute(item, L"idprefix"))
    {
        // Here a trailing separator is dropped and not put back: "UI/" gives the prefix "UI".
        defaultIdPrefix = ToNarrow(*value);
        if (!defaultIdPrefix.empty() && IsSeparator(defaultIdPrefix.back()))
            defaultIdPrefix.pop_back();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading

bool ResourceManager::LoadImageRes(ImageRes& res)
{
    // The colour of a picture made from an alpha picture alone, for this one load.
    struct AlphaColorScope
    {
        explicit AlphaColorScope(uint32_t color) { ImageLib::gAlphaColor = color; }
        ~AlphaColorScope() { ImageLib::gAlphaColor = 0xFFFFFF; }
    };
    bool isNew = false;
    // The inner block ends the colour scope before the merges below, so alpha pictures are loaded
    // with the global colour back at 0xFFFFFF. The destructor restores it even if the host throws.
    std::unique_ptr<ResourceImage> image;
    {
        AlphaColorScope scope(res.alphaColor);
        image = host->GetSharedImage(res.path, res.variant, isNew);
    }
    if (!image)
        return Fail("Failed to load image: " + res.path);
    // The picture may be shared with other records. Its alpha is merged only by the load that
    // created it; a later user gets pixels that were already changed.
    if (isNew && !(MergeAlphaImage(res, *image) && MergeAlphaGrid(res, *image)))
        return false;
    image->ApplyOptions(res.options);
    // Stored only after every step has worked, so a failed record still counts as not loaded and
    // the local pointer lets go of the picture.
    res.image = std::move(image);
    return true;
}

bool ResourceManager::MergeAlphaImage(ImageRes& res, ResourceImage& image)
{
    if (res.alphaImage.empty())
        return true;
    const std::unique_ptr<ImageLib::Image> alpha = ImageLib::GetImage(res.alphaImage, true);
    if (!alpha)
        return Fail("Failed to load image: " + res.alphaImage);
    uint32_t* pixels = image.ArgbPixels();
    // Equal sizes are what make the single index below valid for both pictures. A picture without
    // writable pixels is reported with the same message.
    if (!pixels || alpha->mWidth != image.Width() || alpha->mHeight != image.Height())
        return Fail("AlphaImage size mismatch between " + res.path + " and " + res.alphaImage);
    const uint32_t* source = alpha->GetBits();
    // The shift keeps only the lowest byte of the alpha picture, its blue channel, as the new
    // alpha: 0xFF102030 with 0xFF808080 becomes 0x80102030.
    for (size_t i = 0; i < alpha->PixelCount(); ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFF) | (source[i] << 24);
    image.PixelsChanged();
    return true;
}

bool ResourceManager::MergeAlphaGrid(ImageRes& res, ResourceImage& image)
{
    if (res.alphaGrid.empty())
        return true;
    const std::unique_ptr<ImageLib::Image> grid = ImageLib::GetImage(res.alphaGrid, true);
    if (!grid)
        return Fail("Failed to load image: " + res.alphaGrid);
    const int32_t width = image.Width();
    // The grid picture covers one cell and is stamped onto each cell of the image. The division
    // rounds down: a width of 100 in 3 columns gives cells of 33, and the last pixel column keeps
    // its alpha.
    const int32_t cellWidth = width / res.options.columns;
    const int32_t cellHeight = image.Height() / res.options.rows;
    uint32_t* pixels = image.ArgbPixels();
    if (!pixels || grid->mWidth != cellWidth || grid->mHeight != cellHeight)
        return Fail("GridAlphaImage size mismatch between " + res.path + " and " + res.alphaGrid);
    const uint32_t* source = grid->GetBits();
    for (int32_t row = 0; row < res.options.rows; ++row)
    {
        for (int32_t column = 0; column < res.options.columns; ++column)
        {
            for (int32_t y = 0; y < cellHeight; ++y)
            {
                // First pixel of line y in this cell. With width 64, cells of 32 x 16, row 1,
                // column 1 and y 2 it is 18 * 64 + 32 = 1184. The grid runs after the alpha image
                // and replaces its alpha inside the cells.
                uint32_t* target =
                    pixels + size_t(row * cellHeight + y) * size_t(width) + column * cellWidth;
                const uint32_t* alpha = source + size_t(y) * size_t(cellWidth);
                for (int32_t x = 0; x < cellWidth; ++x)
                    target[x] = (target[x] & 0x00FFFFFF) | (alpha[x] << 24);
            }
        }
    }
    image.PixelsChanged();
    return true;
}

bool ResourceManager::LoadSoundRes(SoundRes& res)
{
    const int id = host->GetFreeSoundId();
    if (id < 0)
        return Fail("Out of free sound ids");
    if (!host->LoadSound(id, res.path))
        return Fail("Failed to load sound: " + res.path);
    if (res.volume >= 0)
        host->SetSoundBaseVolume(id, res.volume);
    if (res.pan != 0)
        host->SetSoundBasePan(id, res.pan);
    // Set last, because an id other than -1 marks the record as loaded and makes DeleteResource
    // release the slot.
    res.soundId = id;
    return true;
}

bool ResourceManager::LoadFontRes(FontRes& res)
{
    std::unique_ptr<ResourceFont> font;
    // The order of the cases matters: a system font ignores an image, and with an image the path
    // names the text file rather than a "!ref:" font or a descriptor.
    if (res.sysFont)
    {
        font = host->MakeSystemFont(res.path.substr(std::string(kSysFontPrefix).size()), res.size,
                                    res.bold, res.italic, res.underline, res.shadow);
    }
    else if (!res.imagePath.empty())
    {
        font = host->MakeImageFont(res.imagePath, res.path);
        if (!font)
            return Fail("Failed to load image: " + res.imagePath);
    }
    else if (res.path.starts_with(kRefFontPrefix))
    {
        // The rest of the path is used as the full id, without the default prefix. The font
        // referred to must already be loaded, so within a group it has to be described earlier.
        const std::string id = res.path.substr(std::string(kRefFontPrefix).size());
        const auto found = fonts.find(id);
        const FontRes* ref =
            found == fonts.end() ? nullptr : static_cast<const FontRes*>(found->second.get());
        if (!ref || !ref->font)
            return Fail("Ref font not found: " + id);
        // A clone of its own lets this record add layer tags without touching the other font, and
        // outlives that font's release.
        font = ref->font->Clone();
    }
    else
    {
        font = host->LoadImageFont(res.path);
    }
    if (!font || !font->IsLoaded())
        return Fail("Failed to load font: " + res.path);

    if (!res.tags.empty())
    {
        size_t start = 0;
        // Splits at each separator and skips empty pieces: "bold, big" gives "bold" and "big". The
        // layers are built once, after the last tag.
        while (start < res.tags.size())
        {
            size_t end = res.tags.find_first_of(", \r\n\t", start);
            if (end == std::string::npos)
                end = res.tags.size();
            if (end > start)
                font->AddLayerTag(res.tags.substr(start, end - start));
            start = end + 1;
        }
        font->BuildActiveLayers();
    }
    res.font = std::move(font);
    return true;
}

bool ResourceManager::LoadResource(BaseRes& res)
{
    // Each record's constructor sets the type that matches its class, which is what makes these
    // casts valid.
    switch (res.type)
    {
    case BaseRes::ImageType:
        return LoadImageRes(static_cast<ImageRes&>(res));
    case BaseRes::SoundType:
        return LoadSoundRes(static_cast<SoundRes&>(res));
    default:
        return LoadFontRes(static_cast<FontRes&>(res));
    }
}

void ResourceManager::StartLoadingGroup(const std::string& group)
{
    ClearError();
    currentGroup = group;
    // A name without records gets an empty list, so loading it ends at once without an error. The
    // address of a std::map value is stable, so the pointer survives new groups being added.
    loadingList = &groups[group];
    loadingPosition = 0;
}

bool ResourceManager::LoadNextResource()
{
    if (failed || !loadingList)
        return false;
    // Loads one resource per call, so a caller can do other work in between. Program records and
    // loaded ones are passed over without using up a call. False means either the end or an error;
    // HadError tells which.
    while (loadingPosition < loadingList->size())
    {
        BaseRes& res = *(*loadingList)[loadingPosition++];
        if (res.fromProgram || res.IsLoaded())
            continue;
        if (!LoadResource(res))
            return false;
        ResourceLoaded(res);
        return true;
    }
    return false;
}

bool ResourceManager::LoadGroup(const std::string& group)
{
    StartLoadingGroup(group);
    // A caller that steps through LoadNextResource itself does not mark the group as loaded; that
    // happens only here. After a failure the resources loaded so far stay, and another LoadGroup
    // skips them.
    while (LoadNextResource())
    {
    }
    if (failed)
        return false;
    loadedGroups.insert(group);
    return true;
}

// Frees the resources but keeps the records, so the group can be loaded again without parsing.
// Pointers and sound ids obtained from the getters for it are no longer valid afterwards.
void ResourceManager::DeleteGroup(const std::string& group)
{
    DeleteFromMap(images, group);
    DeleteFromMap(sounds, group);
    DeleteFromMap(fonts, group);
    loadedGroups.erase(group);
}

void ResourceManager::DeleteFromMap(ResMap& map, const std::string& group)
{
    for (auto& [id, res] : map)
    {
        // An empty group name matches every record in the map; other names must match exactly.
        if (group.empty() || res->resourceGroup == group)
            res->DeleteResource();
    }
}

// ---------------------------------------------------------------------------
// Getters

ResourceManager::BaseRes* ResourceManager::FindLoaded(ResMap& map, const std::string& id,
                                                      const char* kind)
{
    const auto found = map.find(id);
    if (found != map.end())
    {
        BaseRes& res = *found->second;
        // Null tells the caller to supply the resource itself. When program resources are not
        // allowed, such a record must be loaded like any other or the lookup throws.
        if (allowProgramResources && res.fromProgram)
            return nullptr;
        if (res.IsLoaded())
            return &res;
    }
    const std::string text = std::string(kind) + " resource not found: " + id;
    // Besides throwing, a failed lookup sets the shared error state, so LoadNextResource returns
    // false until StartLoadingGroup is called. The exception carries the text without the reader's
    // line and file.
    Fail(text);
    throw ResourceManagerException(text);
}

ResourceImage* ResourceManager::GetImageThrow(const std::string& id)
{
    auto* res = static_cast<ImageRes*>(FindLoaded(images, id, "Image"));
    // The record keeps ownership, so the caller must not delete the picture or use it after its
    // group is deleted.
    return res ? res->image.get() : nullptr;
}

int ResourceManager::GetSoundThrow(const std::string& id)
{
    auto* res = static_cast<SoundRes*>(FindLoaded(sounds, id, "Sound"));
    return res ? res->soundId : -1;
}

ResourceFont* ResourceManager::GetFontThrow(const std::string& id)
{
    auto* res = static_cast<FontRes*>(FindLoaded(fonts, id, "Font"));
    return res ? res->font.get() : nullptr;
}

} // namespace Vorn
