/*
 * Loads pictures on request, keeps them by path and holds their memory under a bound. GetImage and
 * Preload both go through Load, which answers from what is known, or decodes through the host,
 * makes room, enters the picture and applies its side file. A preloaded picture may be thrown out
 * again until GetImage asks for it; from then on it stays until Clear. Copies made for drawing
 * count against the same bound through MakeRoomForCopy and CopiesChanged. One lock guards the
 * shared state, recursive because a side file's alpha source enters GetImage again.
 */
#include "game/services/ImageCache.h"

#include "framework/core/DebugOutput.h"
#include "framework/core/Paths.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/PictureRoom.h"
#include "game/services/DataPath.h"
#include "game/services/ImageCacheHost.h"
#include "game/services/ParseXmlFile.h"
#include "platform/system/PlainFile.h"
#include "platform/system/RefusalCapture.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Vorn
{

namespace
{

// Texture flag of pictures kept in full colour (never an 8-bit palettised texture).
constexpr uint32_t kFullColourTexture = 8;

std::string SideFilePath(const std::string& path)
{
    const std::string name = GetFileName(path);
    // The dot is looked for in the name alone, so one in a folder's name does not count:
    // "images/a.png" is cut at 12 - (5 - 1) = 8 and gives "images/a.xml".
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
// ApplySideFile takes cols from index 0 and rows from index 1, so the order matters.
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

// The picture the host decodes within the room; null when none does, and then why its file
// was refused, if it was, or whether it was too large for the room.
Image* Decode(ImageCacheHost& host, const std::string& key, uint64_t room, std::string& remark,
              bool& tooLarge)
{
    Platform::RefusalCapture refusals;
    ImageLib::PictureRoom fits(room);
    Image* image = host.DecodeImage(key);
    tooLarge = !image && fits.Refused();
    if (!image)
        remark = refusals.TakeRemark();
    return image;
}

uint64_t DecodedBytes(const Image& image)
{
    // Four bytes a pixel: 800 by 600 gives 1,920,000. The sides are widened before they are
    // multiplied, so the product does not overflow int, and a negative side counts as 0.
    return uint64_t(std::max(image.width, 0)) * uint64_t(std::max(image.height, 0)) * 4;
}

// The most a picture of that many decoded bytes takes in copies for drawing.
uint64_t MostCopyBytes(uint64_t decodedBytes)
{
    return decodedBytes / 4 * MemoryImage::kMostCopyBytesPerPixel;
}

} // namespace

ImageCache::ImageCache(ImageCacheHost& cacheHost, Bounds cacheBounds)
    : host(cacheHost), bounds(cacheBounds)
{
}

ImageCache::~ImageCache() = default;

std::string ImageCache::Key(const std::string& path)
{
    std::string key = GetFileDir(path, true) + GetFileName(path, true);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

Image* ImageCache::GetImage(const std::string& path, bool report)
{
    return Load(path, report, false);
}

bool ImageCache::Preload(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    const std::string key = Key(path);
    const bool known = images.count(key) || missing.count(key) || leftOut.count(key);
    // A known picture is let through, since Load decodes nothing for it. The bound is tested
    // before the load, so the last picture may pass it: with 99 of 100 held, one of 10 is still
    // loaded.
    if (!known && heldBytes >= bounds.preload)
    {
        ++notPreloaded;
        return false;
    }
    Load(path, true, true);
    // True says the picture was dealt with, not that it is held: it may be missing or not fit.
    return true;
}

void ImageCache::EndPreload()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (notPreloaded > 0)
        Platform::WarningOutput::Write(
            "the picture preload stops at " + Platform::PlainFile::BoundText(bounds.preload) +
            ": " + std::to_string(notPreloaded) + (notPreloaded == 1 ? " picture" : " pictures") +
            " past it are loaded when a level shows them");
    notPreloaded = 0;
}

Image* ImageCache::Load(const std::string& path, bool report, bool ahead)
{
    const std::string key = Key(path);
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A first request without report can leave the failure untold; a later one with report set
    // still tells it.
    if (const auto it = missing.find(key); it != missing.end())
    {
        if (report)
            Report(key, path);
        return nullptr;
    }
    if (const auto it = images.find(key); it != images.end())
    {
        // A request from the game makes the picture stay, as its pointer is now in use; a preload
        // leaves its standing alone.
        if (!ahead)
            Keep(it->second);
        return it->second.image.get();
    }
    if (leftOut.count(key))
        return nullptr;
    // Once the program is asked to end nothing more is decoded, so that a level being loaded
    // does not hold up the end; such a picture is neither missing nor left out.
    if (Platform::ShutdownRequest::Raised())
    {
        TellStop();
        return nullptr;
    }

    std::string remark;
    bool tooLarge = false;
    Image* image = IsDataPath(path) ? Decode(host, key, Room(ahead), remark, tooLarge) : nullptr;
    host.BetweenPictures();
    // The decoded picture is not entered yet, so no total counts it and it has to be deleted here
    // when no room can be made.
    if (image && !MakeRoom(DecodedBytes(*image), ahead))
    {
        delete image;
        image = nullptr;
        tooLarge = true;
    }
    if (!image)
    {
        if (tooLarge)
            NoRoom(key, path, ahead);
        else
        {
            // A refused file is told asked or not: it would be told as a file otherwise.
            const bool refused = !remark.empty();
            bool inFolder = false;
            if (!refused)
                remark = " (" + ImageLib::WhyNotRead(key, inFolder) + ")";
            // Entered before the report, which reads the remark from here, and so that later
            // requests do not try the file again.
            missing[key] = {remark, inFolder};
            if (report || refused)
                Report(key, path);
        }
        return nullptr;
    }
    Entry& entry = images[key];
    entry = Entry{std::unique_ptr<Image>(image), DecodedBytes(*image), 0, false};
    if (auto* memory = dynamic_cast<MemoryImage*>(image))
    {
        memory->textureHints = kFullColourTexture;
        memory->wantPalette = false;
        memory->copyRoom = this;
        // CopiesChanged finds the picture by its address among the entries, so it has to be
        // entered by now. The entry's copy count starts at 0 and takes in what the picture already
        // has.
        CopiesChanged(*memory, 0, memory->CopyBytes());
    }
    heldBytes += entry.bytes;
    NotePeak();
    ++loadedCount;
    // The picture is entered already, so side files that name each other as alpha sources end at
    // the cache instead of loading in a circle.
    ApplySideFile(*image, path);
    // Only now: a picture its side file takes alpha from may need room, which this one must
    // not give up while it is made.
    if (ahead)
    {
        entry.givesWay = true;
        givingWayBytes += entry.bytes;
        aheadOrder.push_back(key);
    }
    return image;
}

uint64_t ImageCache::Room(bool ahead) const
{
    // The drawing thread can drop copies, so for it they count as free room; for other threads
    // they are taken. With a total of 100, no copies, and 70 held of which 20 give way, a preload
    // has 30 and a request 50.
    const uint64_t held = heldBytes + (OnDrawingThread() ? 0 : copyBytes);
    const uint64_t free = held < bounds.total ? bounds.total - held : 0;
    return ahead ? free : free + givingWayBytes;
}

bool ImageCache::OnDrawingThread() const
{
    // Until MakeRoomForCopy has run once no drawing thread is known, and any thread counts as it.
    return drawingThread == std::thread::id() || drawingThread == std::this_thread::get_id();
}

void ImageCache::Keep(Entry& entry)
{
    if (!entry.givesWay)
        return;
    // The key stays in aheadOrder, where GiveWay passes over it.
    entry.givesWay = false;
    givingWayBytes -= entry.bytes;
}

bool ImageCache::MakeRoom(uint64_t bytes, bool ahead)
{
    // Copies go before pictures, since a picture thrown out has to be decoded again. A preload
    // throws out no other preloaded picture. Each round frees something or ends the loop.
    while (!Fits(bytes))
        if (!(OnDrawingThread() && DropCopies(nullptr)) && !(!ahead && GiveWay()))
            return false;
    return true;
}

bool ImageCache::Fits(uint64_t bytes) const
{
    // Once pictures are drawn in software, dropping the copies of the others must make room
    // for those of the one drawn.
    uint64_t largestCopies = 0;
    if (drawingThread != std::thread::id())
    {
        largestCopies = MostCopyBytes(bytes);
        for (const auto& [key, entry] : images)
            largestCopies = std::max(largestCopies, MostCopyBytes(entry.bytes));
    }
    // The first test is for now, the second for the worst draw to come: all pictures plus the most
    // copies one of them can need, with the copies of the others dropped.
    return heldBytes + copyBytes + bytes <= bounds.total &&
           heldBytes + bytes + largestCopies <= bounds.total;
}

bool ImageCache::DropCopies(const MemoryImage* keep)
{
    for (auto& [key, entry] : images)
        if (entry.copyBytes > 0 && entry.image.get() != keep)
            if (auto* memory = dynamic_cast<MemoryImage*>(entry.image.get()))
            {
                // entry.copyBytes is changed by CopiesChanged, so the comparison below rests on
                // the picture reporting what it freed. One picture is enough for a call; the
                // caller tests the bound again.
                const uint64_t before = entry.copyBytes;
                memory->FreeSoftwareCaches();
                memory->FreeTextures();
                // A copy that cannot go now (a locked surface) is passed over.
                if (entry.copyBytes < before)
                    return true;
            }
    return false;
}

bool ImageCache::GiveWay()
{
    while (!aheadOrder.empty())
    {
        const auto it = images.find(aheadOrder.front());
        aheadOrder.pop_front();
        if (it == images.end() || !it->second.givesWay)
            continue;
        // Keep takes the bytes out of givingWayBytes; the other totals follow here, before erase
        // ends the entry and frees the picture.
        Keep(it->second);
        heldBytes -= it->second.bytes;
        copyBytes -= it->second.copyBytes;
        --loadedCount;
        images.erase(it);
        return true;
    }
    return false;
}

void ImageCache::MakeRoomForCopy(MemoryImage& image, size_t bytes)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // From here on other threads no longer drop copies, and Fits keeps room for the largest ones.
    drawingThread = std::this_thread::get_id();
    // The picture being drawn keeps its own copies. The loop also ends when nothing more can go.
    while (heldBytes + copyBytes + bytes > bounds.total)
        if (!DropCopies(&image) && !GiveWay())
            return;
}

void ImageCache::CopiesChanged(MemoryImage& image, size_t, size_t now)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto& [key, entry] : images)
        if (entry.image.get() == &image)
        {
            // The entry's own last figure is taken off, so copyBytes stays the sum over the
            // entries.
            copyBytes = copyBytes - entry.copyBytes + now;
            entry.copyBytes = now;
            NotePeak();
            return;
        }
}

void ImageCache::TellStop()
{
    if (std::exchange(stopTold, true))
        return;
    DebugOutput::Write("Pictures stop loading " +
                       std::to_string(Platform::ShutdownRequest::MsSinceRaised()) +
                       " ms after the end was asked\r\n");
}

void ImageCache::NoRoom(const std::string& key, const std::string& path, bool ahead)
{
    if (ahead)
    {
        // Not remembered by key, so a later request can still load it.
        ++notPreloaded;
        return;
    }
    if (leftOut.empty())
        Platform::WarningOutput::Write(
            path +
            ": left out, as is any later picture that does not fit: the pictures the "
            "game holds would pass " +
            Platform::PlainFile::BoundText(bounds.total));
    // From now on Load gives null for it until Clear, even if room comes free.
    leftOut.insert(key);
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
    // Checked as a whole before any of it is used, so a refused file changes nothing in the
    // picture.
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

uint64_t ImageCache::HeldBytes() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return heldBytes + copyBytes;
}

uint64_t ImageCache::PeakBytes() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return peakBytes;
}

int ImageCache::MissingCount() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    return static_cast<int>(missing.size());
}

void ImageCache::Clear()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Ends each pointer GetImage gave out. Missing and left out pictures can be tried again
    // afterwards; peakBytes, stopTold and drawingThread stay as they are.
    images.clear();
    aheadOrder.clear();
    givingWayBytes = 0;
    missing.clear();
    reported.clear();
    leftOut.clear();
    heldBytes = 0;
    copyBytes = 0;
    notPreloaded = 0;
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
        // The mean of red, green and blue, without the source's own alpha: 255, 128 and 0 give
        // 127.
        const uint32_t level = (((g >> 16) & 0xFF) + ((g >> 8) & 0xFF) + (g & 0xFF)) / 3;
        pixels[i] = (pixels[i] & 0x00FFFFFF) | level << 24;
    }
    to->MarkPixelsChanged();
}

} // namespace Vorn
