#include "framework/resources/Image.h"

#include <new>

namespace ImageLib
{

Image::~Image()
{
    delete[] mBits;
}

std::unique_ptr<Image> Image::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    auto image = std::make_unique<Image>();
    image->mBits = new (std::nothrow)
        std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]();
    if (image->mBits == nullptr)
        return nullptr;
    image->mWidth = width;
    image->mHeight = height;
    return image;
}

} // namespace ImageLib
