#include "game/lint/LintPicture.h"

#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"

#include <filesystem>

namespace Vorn
{

LintPicture LintPicture::Load(const std::string& path)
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

} // namespace Vorn
