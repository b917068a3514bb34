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
    // Called after each picture decoded, on the thread that decoded it: on the main thread the
    // window goes on answering between the pictures of a level.
    virtual void BetweenPictures() {}
    // Whether a file exists loose or in the archive (an image's side file).
    virtual bool SideFileExists(const std::string& path) = 0;
    // Tells the user that a picture is missing; may be called from the loading thread. The
    // remark says why: its file was refused (" (load.png is a named pipe, not a plain file)",
    // see Platform::RefusalCapture), or it reads no picture (" (the file is empty)", see
    // ImageLib::WhyNotRead); inFolder: the reason lies in a folder on the way.
    virtual void ReportMissingImage(const std::string& path, const std::string& remark,
                                    bool inFolder) = 0;
};

} // namespace Vorn
