#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ImageLib
{

// Pictures wider or higher than this are refused, and so are pictures of more pixels in all
// (128 MiB of pixels), whatever their sides.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 25;

// A decoded picture: width × height words 0xAARRGGBB, rows from the top. The picture owns its
// pixels; code that wraps pixels it does not own sets mBits back to null before destruction.
class Image
{
public:
    Image() = default;
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A picture of zeroed pixels; null for a size CheckSize refuses, or out of memory.
    static std::unique_ptr<Image> Create(int width, int height);
    // The same with the pixels left unset, for a reader that writes every one.
    static std::unique_ptr<Image> CreateUnset(int width, int height);

    // Whether a picture of this size may be made: both sides from 1 to kMaxImageSide and at
    // most kMaxImagePixels pixels, and room for it (see PictureRoom). The readers ask before
    // they allocate anything; when the size is refused, the reason is reported for the named
    // file.
    static bool CheckSize(const std::string& name, std::int64_t width, std::int64_t height);
    // Tells the user, in one line, what went wrong with the named picture file.
    static void ReportProblem(const std::string& name, const std::string& why);

    std::uint32_t* GetBits() { return mBits; }
    const std::uint32_t* GetBits() const { return mBits; }
    std::size_t PixelCount() const
    {
        return static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    }

    int mWidth = 0;
    int mHeight = 0;
    std::uint32_t* mBits = nullptr;
};

} // namespace ImageLib
