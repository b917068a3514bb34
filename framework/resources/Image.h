#pragma once

#include <cstdint>
#include <memory>

namespace ImageLib
{

// Pictures wider or higher than this are refused.
constexpr int kMaxImageSide = 16384;

// A decoded picture: width × height words 0xAARRGGBB, rows from the top. The picture owns its
// pixels; code that wraps pixels it does not own sets mBits back to null before destruction.
class Image
{
public:
    Image() = default;
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A picture of zeroed pixels; null for a size of 0, above kMaxImageSide, or out of memory.
    static std::unique_ptr<Image> Create(int width, int height);
    // The same with the pixels left unset, for a reader that writes every one.
    static std::unique_ptr<Image> CreateUnset(int width, int height);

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
