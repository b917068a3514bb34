/*
 * Makes pictures and decides which sizes are accepted. Create and CreateUnset share one helper
 * that checks the size, allocates the words and sets the sides last, so a picture it returns has
 * storage matching its dimensions. CheckSize applies the same limits for the readers, asks
 * PictureRoom about a size within them and reports one outside them.
 */
#include "framework/resources/Image.h"

#include "framework/resources/PictureRoom.h"
#include "framework/resources/PixelWords.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <new>

namespace ImageLib
{

Image::~Image()
{
    DeletePixelWords(mBits);
}

namespace
{

bool SizeAllowed(std::int64_t width, std::int64_t height)
{
    // The sides are tested before the product, which is then at most 2^28 and cannot overflow.
    // Both limits count: 16384 x 2048 is exactly 2^25 and passes, 16384 x 2049 does not.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

std::unique_ptr<Image> Make(int width, int height, bool zeroed)
{
    if (!SizeAllowed(width, height))
        return nullptr;
    auto image = std::make_unique<Image>();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image->mBits = NewPixelWords(count);
    if (image->mBits == nullptr)
        return nullptr;
    // Without this fill the words hold whatever the allocation left, so a caller of CreateUnset
    // must write them all.
    if (zeroed)
        std::fill_n(image->mBits, count, 0u);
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

bool Image::CheckSize(const std::string& name, std::int64_t width, std::int64_t height)
{
    if (SizeAllowed(width, height))
        return PictureRoom::Admits(width, height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // One limit has already failed here; the tests are repeated to pick the message, and the last
    // branch means the sides fit but their product does not.
    if (width <= 0 || height <= 0)
        ReportProblem(name, "the picture claims a size of " + size + " pixels, which is empty");
    else if (width > kMaxImageSide || height > kMaxImageSide)
        ReportProblem(name, "the picture claims " + size + " pixels; a side may be at most " +
                                std::to_string(kMaxImageSide));
    else
        ReportProblem(name, "the picture claims " + size + " pixels, more than the " +
                                std::to_string(kMaxImagePixels) + " a picture may have");
    return false;
}

void Image::ReportProblem(const std::string& name, const std::string& why)
{
    // The name is the program's narrow text (Windows-1251); the terminal wants UTF-8.
    Vorn::Platform::WarningOutput::Write(Vorn::Platform::Cp1251ToUtf8(name) + ": " + why);
}

} // namespace ImageLib
