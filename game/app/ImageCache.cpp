/*
 * Loads each picture once and remembers failures as well as successes, so neither is decoded a
 * second time. GetImage turns the path into a key, looks among the failures and then the loaded
 * pictures, and otherwise has the host decode it and applies the settings of an XML file beside
 * it. The cache owns the pictures, and pointers handed out last until Clear or its destruction.
 * The mutex is recursive because a side file can name another picture, which enters GetImage
 * again.
 */
#include "game/app/ImageCache.h"

#include "framework/core/Paths.h"
#include "framework/graphics/MemoryImage.h"
#include "game/app/DataPath.h"
#include "game/app/ImageCacheHost.h"
#include "game/app/ParseXmlFile.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn
{

namespace
{

// Texture flag of pictures kept in full colour (never an 8-bit palettised texture).
constexpr uint32_t kFullColourTexture = 8;

std::string SideFilePath(const std::string& path)
{
    // The dot is sought in the file name alone, so a dot in a folder name does no harm: "a.b/pic"
    // gives "a.b/pic.xml" and "a/b.png" gives "a/b.xml".
    const std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    const size_t cut = dot == std::string::npos ? path.size() : path.size() - (name.size() - dot);
    return path.substr(0, cut) + ".xml";
}

} // namespace

ImageCache::ImageCache(ImageCacheHost& cacheHost) : host(cacheHost) {}

ImageCache::~ImageCache() = default;

// Drops the extension and unifies the separators, so "a/b.png" and "a\b.jpg" share one entry.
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
    // A failed picture is not tried again until Clear, but each request that asks for a report
    // still gets one.
    if (missing.count(key))
    {
        if (report)
            host.ReportMissingImage(path);
        return nullptr;
    }
    if (const auto it = images.find(key); it != images.end())
        return it->second.get();

    Image* image = IsDataPath(path) ? host.DecodeImage(key) : nullptr;
    if (image)
    {
        if (auto* memory = dynamic_cast<MemoryImage*>(image))
        {
            memory->textureHints = kFullColourTexture;
            memory->wantPalette = false;
        }
        // Stored before its side file is read. If two side files name each other's picture in
        // alpha_from, the inner request then finds this entry instead of recursing without end.
        images[key].reset(image);
        ++loadedCount;
    }
    else
    {
        missing.insert(key);
        if (report)
            host.ReportMissingImage(path);
    }
    if (image)
        ApplySideFile(*image, path);
    return image;
}

void ImageCache::ApplySideFile(Image& image, const std::string& path)
{
    const std::string sidePath = SideFilePath(path);
    if (!host.SideFileExists(sidePath))
        return;
    const auto root = ParseXmlFile(sidePath);
    if (!root)
        return;
    const XmlAttribute* cols = root->FindAttribute("cols");
    const XmlAttribute* rows = root->FindAttribute("rows");
    // One attribute is enough; the other count keeps the image's present value.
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
    loadedCount = 0;
}

void AlphaFromImage(Image& target, Image& source)
{
    auto* to = dynamic_cast<MemoryImage*>(&target);
    auto* from = dynamic_cast<MemoryImage*>(&source);
    // Pixels are matched by index, so both pictures need the same size; otherwise the target stays
    // as it is.
    if (!to || !from || to->width != from->width || to->height != from->height)
        return;
    uint32_t* pixels = to->ArgbPixels();
    const uint32_t* grey = from->ArgbPixels();
    if (!pixels || !grey)
        return;
    for (size_t i = 0, n = to->PixelCount(); i < n; ++i)
    {
        const uint32_t g = grey[i];
        // The mean of red, green and blue becomes the target's alpha, and the source's own alpha
        // is ignored. A source pixel 0xFF804020 gives (128 + 64 + 32) / 3 = 74, so 0xFF112233
        // becomes 0x4A112233.
        const uint32_t level = (((g >> 16) & 0xFF) + ((g >> 8) & 0xFF) + (g & 0xFF)) / 3;
        pixels[i] = (pixels[i] & 0x00FFFFFF) | level << 24;
    }
    to->MarkPixelsChanged();
}

} // namespace Vorn
