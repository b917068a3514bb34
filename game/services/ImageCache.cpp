#include "game/services/ImageCache.h"

#include "framework/core/Paths.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "game/services/DataPath.h"
#include "game/services/ImageCacheHost.h"
#include "game/services/ParseXmlFile.h"
#include "platform/system/RefusalCapture.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vorn
{

namespace
{

// Texture flag of pictures kept in full colour (never an 8-bit palettised texture).
constexpr uint32_t kFullColourTexture = 8;

std::string SideFilePath(const std::string& path)
{
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    const size_t cut = dot == std::string::npos ? path.size() : path.size() - (name.size() - dot);
    return path.substr(0, cut) + ".xml";
}

// A side file's cell count: what the file says, at most one cell per pixel of that side.
struct CellCount
{
    const char* attribute;
    int32_t Image::*count;
    int32_t Image::*pixels;
};
constexpr CellCount kCellCounts[] = {{"cols", &Image::cellsAcross, &Image::width},
                                     {"rows", &Image::cellsDown, &Image::height}};

// A delay of 0 or less does not animate; a positive one lies between these (seconds).
constexpr double kShortestFrameDelay = 0.001;
constexpr double kLongestFrameDelay = 3600;

// Empty when the game can show the picture as the side file asks, else why not.
std::string SideFileProblem(const XmlNode& root, const Image& image)
{
    for (const CellCount& cells : kCellCounts)
        if (const XmlAttribute* value = root.FindAttribute(cells.attribute))
            if (std::atol(value->value.c_str()) > std::max(1, image.*cells.pixels))
                return std::string(cells.attribute) + " \"" + value->value + "\" is more than " +
                       std::to_string(image.*cells.pixels) + " pixels";
    if (const XmlAttribute* value = root.FindAttribute("frame_delay"))
    {
        const double delay = std::atof(value->value.c_str());
        if (!std::isfinite(delay) || (delay > 0 && delay < kShortestFrameDelay) ||
            delay > kLongestFrameDelay)
            return "frame_delay \"" + value->value + "\" is not 0 or between 0.001 and 3600";
    }
    return {};
}

// The picture the host decodes; null when none does, and then why its file was refused, if it
// was.
Image* Decode(ImageCacheHost& host, const std::string& key, std::string& remark)
{
    Platform::RefusalCapture refusals;
    Image* image = host.DecodeImage(key);
    if (!image)
        remark = refusals.TakeRemark();
    return image;
}

} // namespace

ImageCache::ImageCache(ImageCacheHost& cacheHost) : host(cacheHost) {}

ImageCache::~ImageCache() = default;

std::string ImageCache::Key(const std::string& path)
{
    std::string key = GetFileDir(path, true) + GetFileName(path, true);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

Image* ImageCache::GetImage(const std::string& path, bool report)
{
    const std::string key = Key(path);
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (const auto it = missing.find(key); it != missing.end())
    {
        if (report)
            Report(key, path);
        return nullptr;
    }
    if (const auto it = images.find(key); it != images.end())
        return it->second.get();

    std::string remark;
    Image* image = IsDataPath(path) ? Decode(host, key, remark) : nullptr;
    if (!image)
    {
        // A refused file is told asked or not: it would be told as a file otherwise.
        const bool refused = !remark.empty();
        bool inFolder = false;
        if (!refused)
            remark = " (" + ImageLib::WhyNotRead(key, inFolder) + ")";
        missing[key] = {remark, inFolder};
        if (report || refused)
            Report(key, path);
        return nullptr;
    }
    if (auto* memory = dynamic_cast<MemoryImage*>(image))
    {
        memory->textureHints = kFullColourTexture;
        memory->wantPalette = false;
    }
    images[key].reset(image);
    ++loadedCount;
    ApplySideFile(*image, path);
    return image;
}

void ImageCache::Report(const std::string& key, const std::string& path)
{
    if (reported.insert(key).second)
        host.ReportMissingImage(path, missing[key].remark, missing[key].inFolder);
}

void ImageCache::ApplySideFile(Image& image, const std::string& path)
{
    const std::string sidePath = SideFilePath(path);
    if (!host.SideFileExists(sidePath))
        return;
    const auto root = ParseXmlFile(sidePath);
    if (!root)
        return;
    if (const std::string problem = SideFileProblem(*root, image); !problem.empty())
    {
        Platform::WarningOutput::Write(sidePath + ": " + problem + "; the file is not used");
        return;
    }
    const XmlAttribute* cols = root->FindAttribute(kCellCounts[0].attribute);
    const XmlAttribute* rows = root->FindAttribute(kCellCounts[1].attribute);
    if (cols || rows)
        image.SetCellLayout(cols ? std::atoi(cols->value.c_str()) : image.cellsAcross,
                            rows ? std::atoi(rows->value.c_str()) : image.cellsDown);
    if (const XmlAttribute* delay = root->FindAttribute("frame_delay"))
        image.frameDelay = static_cast<float>(std::atof(delay->value.c_str()));
    if (const XmlAttribute* alpha = root->FindAttribute("alpha_from"))
        if (Image* source = GetImage(alpha->value, true))
            AlphaFromImage(image, *source);
}

int ImageCache::MissingCount() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return static_cast<int>(missing.size());
}

void ImageCache::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    images.clear();
    missing.clear();
    reported.clear();
    loadedCount = 0;
}

void AlphaFromImage(Image& target, Image& source)
{
    auto* to = dynamic_cast<MemoryImage*>(&target);
    auto* from = dynamic_cast<MemoryImage*>(&source);
    if (!to || !from || to->width != from->width || to->height != from->height)
        return;
    uint32_t* pixels = to->ArgbPixels();
    const uint32_t* grey = from->ArgbPixels();
    if (!pixels || !grey)
        return;
    for (size_t i = 0, n = to->PixelCount(); i < n; ++i)
    {
        const uint32_t g = grey[i];
        const uint32_t level = (((g >> 16) & 0xFF) + ((g >> 8) & 0xFF) + (g & 0xFF)) / 3;
        pixels[i] = (pixels[i] & 0x00FFFFFF) | level << 24;
    }
    to->MarkPixelsChanged();
}

} // namespace Vorn
