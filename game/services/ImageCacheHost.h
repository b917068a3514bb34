#pragma once

#include <string>

namespace Vorn
{

class Image;

// What the game's image cache needs of the application.
class ImageCacheHost
{
public:
    virtual ~ImageCacheHost() = default;

    // Decodes a picture by its extension-less path; the caller owns the result (null when
    // nothing decodes).
    virtual Image* DecodeImage(const std::string& path) = 0;
    // Whether a file exists loose or in the archive (an image's side file).
    virtual bool SideFileExists(const std::string& path) = 0;
    // Tells the user that a picture is missing; may be called from the loading thread. The
    // remark says why when its file was refused (" (load.png is a named pipe, not a plain
    // file)", see Platform::RefusalCapture), else it is empty.
    virtual void ReportMissingImage(const std::string& path, const std::string& remark) = 0;
};

} // namespace Vorn
