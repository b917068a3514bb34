#include "framework/resources/Image.h"

#include <new>

namespace ImageLib
{

Image::~Image()
{
    delete[] mBits;
}

namespace
{

std::unique_ptr<Image> Make(int width, int height, bool zeroed)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    auto image = std::make_unique<Image>();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image->mBits = zeroed ? new (std::nothrow) std::uint32_t[count]()
                          : new (std::nothrow) std::uint32_t[count];
    if (image->mBits == nullptr)
        return nullptr;
    image->mWidth = width;
    image->mHeight = height;
    return image;
}

} // namespace

std::unique_ptr<Image> Image::Create(int width, int height)
{
    return Make(width, height, true);
}

std::unique_ptr<Image> Image::CreateUnset(int width, int height)
{
    return Make(width, height, false);
}

} // namespace ImageLib
