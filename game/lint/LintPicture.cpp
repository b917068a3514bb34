/*
 * Holds decoded pixels behind a shared pointer, so that copying a picture copies no pixels. Load
 * takes the picture from the run's LintFiles when there is one and decodes the file otherwise.
 * Bits is the way to write: it splits off an own copy first when anything else holds the same
 * pixels.
 */
#include "game/lint/LintPicture.h"

#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "game/lint/LintFiles.h"

#include <cmath>

namespace Vorn
{

LintPicture::LintPicture(int width, int height, std::vector<uint32_t> pixels)
    : width(width), height(height), count(pixels.size())
{
    auto owner = std::make_shared<std::vector<uint32_t>>(std::move(pixels));
    // Points at the first pixel while sharing ownership of the whole vector, which therefore lives
    // as long as the last copy.
    argb = std::shared_ptr<uint32_t>(owner, owner->data());
}

uint32_t* LintPicture::Bits()
{
    if (!argb)
        return nullptr;
    // A pointer taken before the picture was copied still writes to the shared pixels, so ask for
    // Bits again after a copy.
    if (argb.use_count() > 1)
        *this = LintPicture(width, height, std::vector<uint32_t>(argb.get(), argb.get() + count));
    return argb.get();
}

LintPicture LintPicture::Load(const std::string& path)
{
    if (LintFiles* files = LintFiles::Current())
        return files->Picture(path);
    return Read(path);
}

LintPicture LintPicture::Read(const std::string& path)
{
    // The decoded pixels are kept, not copied.
    std::shared_ptr<ImageLib::Image> image = ImageLib::GetImage(path, true);
    LintPicture picture;
    if (!image)
        return picture;
    picture.width = image->mWidth;
    picture.height = image->mHeight;
    picture.count = image->PixelCount();
    picture.argb = std::shared_ptr<uint32_t>(image, image->GetBits());
    return picture;
}

std::string LintPicture::WithoutExtension(const std::string& path)
{
    return path.substr(0, StemLength(path));
}

// Without a slash, npos + 1 wraps to 0 and the name starts at the front. "images/lamp.png" keeps
// 11 characters; "images/a.b/lamp" keeps all 15, as its last dot lies before the name.
size_t LintPicture::StemLength(std::string_view path)
{
    // As std::filesystem takes a file name's extension: from its last dot, unless that starts
    // the name; asked for often, so without building paths.
    const size_t name = path.rfind('/') + 1;
    const size_t dot = path.rfind('.');
    const bool extension = dot != std::string_view::npos && dot > name && path.substr(name) != "..";
    return extension ? dot : path.size();
}

double LintPicture::ColourDistance(const Rgb& a, const Rgb& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

double LintPicture::ColourDistance(uint32_t a, uint32_t b)
{
    const auto channels = [](uint32_t rgb) -> Rgb {
        return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)};
    };
    return ColourDistance(channels(a), channels(b));
}

} // namespace Vorn
