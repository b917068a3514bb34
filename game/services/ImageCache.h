#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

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
class ImageCache
{
public:
    explicit ImageCache(ImageCacheHost& host);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The folder with its separator and the file name without extension, "/" made "\";
    // letter case kept.
    static std::string Key(const std::string& path);

    // The picture, loading it on first use; null when it is missing (reported when asked, once
    // a run: pictures asked for every frame would report every frame). A picture whose file is
    // refused (a named pipe, past its bound) is missing and reported, with why, asked or not.
    // Paths that leave the data folder count as missing.
    Image* GetImage(const std::string& path, bool report);
    // Pictures loaded so far (read without the lock).
    int LoadedCount() const { return loadedCount.load(); }
    int MissingCount() const;
    // Deletes every picture.
    void Clear();

private:
    void ApplySideFile(Image& image, const std::string& path);
    // Tells the host about a missing picture the first time it is asked with a report.
    void Report(const std::string& key, const std::string& path);

    ImageCacheHost& host;
    mutable std::recursive_mutex lock;
    std::map<std::string, std::unique_ptr<Image>> images;
    struct Missing
    {
        std::string remark; // why, as " (the file is empty)"
        bool inFolder = false;
    };
    std::map<std::string, Missing> missing;
    std::set<std::string> reported; // the missing pictures told about
    std::atomic<int> loadedCount{0};
};

// Makes target's alpha the grey level (r + g + b) / 3 of source, when both have the same
// size.
void AlphaFromImage(Image& target, Image& source);

} // namespace Vorn
