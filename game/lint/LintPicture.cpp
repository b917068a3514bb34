#include "game/lint/LintPicture.h"

#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "game/lint/LintFiles.h"

#include <cmath>
#include <filesystem>

namespace Vorn
{

LintPicture LintPicture::Load(const std::string& path)
{
    if (LintFiles* files = LintFiles::Current())
        return files->Picture(path);
    return Read(path);
}

LintPicture LintPicture::Read(const std::string& path)
{
    LintPicture picture;
    if (const auto image = ImageLib::GetImage(path, true))
    {
        picture.width = image->mWidth;
        picture.height = image->mHeight;
        picture.argb.assign(image->GetBits(), image->GetBits() + image->PixelCount());
    }
    return picture;
}

std::string LintPicture::WithoutExtension(const std::string& path)
{
    const std::filesystem::path p(path);
    return p.has_extension() ? (p.parent_path() / p.stem()).string() : path;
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
