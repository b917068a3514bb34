#pragma once

#include "framework/graphics/CopyRoom.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace Vorn
{

class Image;
class ImageCacheHost;

// The game's pictures by extension-less path, each loaded once and owned here until the
// game ends. The loading thread fills it while the main thread reads it: one lock that the
// same thread may take again guards the map and the set of missing pictures.
//
// A picture may have a side file (its path without extension plus ".xml") whose root
// attributes "cols", "rows", "frame_delay" make it a cell strip and "alpha_from" takes its
// alpha from the grey level of another picture.
//
// What the pictures take is bounded, counted as their decoded pixels (4 bytes each) and the
// copies made of them to be drawn (display-format pixels, run tables and surfaces in software,
// textures in 3-D): the preload fills the cache to a share of the
// bound, and a picture loaded only ahead of time (never handed out) gives up its room when a
// picture the game shows needs it. The copies of pictures not being drawn are dropped first
// (made again when drawn), on the thread that draws; a picture is taken only while room stays
// for the copies of the largest one. A picture that still does not fit is left out, told in
// one line for the run.
class ImageCache : public CopyRoom
{
public:
    struct Bounds
    {
        uint64_t preload; // the preload stops here, leaving room for the pictures a level shows
        uint64_t total;
    };
    // The sample game's pictures take 355 MiB in all.
    static constexpr Bounds kBounds{uint64_t{384} << 20, uint64_t{512} << 20};

    explicit ImageCache(ImageCacheHost& host, Bounds bounds = kBounds);
    ~ImageCache() override;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The folder with its separator and the file name without extension, "/" made "\";
    // letter case kept.
    static std::string Key(const std::string& path);

    // The picture, loading it on first use; null when it is missing (reported when asked, once
    // a run: pictures asked for every frame would report every frame). A picture whose file is
    // refused (a named pipe, past its bound) is missing and reported, with why, asked or not.
    // Paths that leave the data folder count as missing.
    // A picture that would take the cache past its bound is left out: null, without a report.
    // Once the program is asked to end, a picture not held yet is null, without a report.
    Image* GetImage(const std::string& path, bool report);
    // Loads a picture ahead of time, as GetImage does, while the cache holds less than the
    // preload's share; false once the share is full. A picture not loaded for want of room is
    // counted for EndPreload.
    bool Preload(const std::string& path);
    // Tells in one line how many pictures the preload left to be loaded when shown, if any.
    void EndPreload();
    // Pictures loaded so far (read without the lock).
    int LoadedCount() const { return loadedCount.load(); }
    int MissingCount() const;
    // The bytes of the pictures held, decoded, and of their copies for drawing.
    uint64_t HeldBytes() const;
    // The most HeldBytes has been.
    uint64_t PeakBytes() const;
    // Deletes every picture.
    void Clear();

    void MakeRoomForCopy(MemoryImage& image, size_t bytes) override;
    void CopiesChanged(MemoryImage& image, size_t before, size_t now) override;

private:
    struct Entry
    {
        std::unique_ptr<Image> image;
        uint64_t bytes = 0;
        uint64_t copyBytes = 0;
        // Loaded ahead of time and never handed out (no one holds it): it gives way to a
        // picture that is shown.
        bool givesWay = false;
    };

    Image* Load(const std::string& path, bool report, bool ahead);
    // The bytes a picture may take: what is free, and for a picture shown what pictures that
    // give way hold.
    uint64_t Room(bool ahead) const;
    // A picture handed out stays.
    void Keep(Entry& entry);
    // Whether a picture of that many bytes fits, dropping copies on the drawing thread and
    // giving up pictures loaded only ahead of time to make room for one that is shown.
    bool MakeRoom(uint64_t bytes, bool ahead);
    bool Fits(uint64_t bytes) const;
    // Drops the copies of one picture other than keep (its textures too); false when none
    // could.
    bool DropCopies(const MemoryImage* keep);
    // Deletes the oldest picture that gives way; false when none does.
    bool GiveWay();
    bool OnDrawingThread() const;
    // A picture without room: not preloaded, or left out (told once a run).
    void NoRoom(const std::string& key, const std::string& path, bool ahead);
    void NotePeak() { peakBytes = std::max(peakBytes, heldBytes + copyBytes); }
    // Tells in the debug output, once, that pictures stopped loading for the end.
    void TellStop();
    void ApplySideFile(Image& image, const std::string& path);
    // Tells the host about a missing picture the first time it is asked with a report.
    void Report(const std::string& key, const std::string& path);

    ImageCacheHost& host;
    const Bounds bounds;
    mutable std::recursive_mutex lock;
    std::map<std::string, Entry> images;
    std::deque<std::string> aheadOrder; // pictures loaded ahead of time, oldest first
    struct Missing
    {
        std::string remark; // why, as " (the file is empty)"
        bool inFolder = false;
    };
    std::map<std::string, Missing> missing;
    std::set<std::string> reported; // the missing pictures told about
    std::set<std::string> leftOut;
    uint64_t heldBytes = 0; // decoded
    uint64_t copyBytes = 0;
    uint64_t givingWayBytes = 0;
    uint64_t peakBytes = 0;
    std::thread::id drawingThread;
    int notPreloaded = 0;
    bool stopTold = false;
    std::atomic<int> loadedCount{0};
};

// Makes target's alpha the grey level (r + g + b) / 3 of source, when both have the same
// size.
void AlphaFromImage(Image& target, Image& source);

} // namespace Vorn
