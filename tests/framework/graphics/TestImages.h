#pragma once

#include "framework/graphics/MemoryImage.h"

#include <memory>
#include <vector>

namespace Vorn
{

// A memory image of the given pixels with its alpha flags computed.
inline std::unique_ptr<MemoryImage> MakeImage(int w, int h, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->ReplacePixels(pixels.data(), w, h, true);
    return image;
}

inline std::unique_ptr<MemoryImage> MakeFilled(int w, int h, uint32_t value)
{
    return MakeImage(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), value));
}

inline std::vector<uint32_t> PixelsOf(MemoryImage& image)
{
    const uint32_t* p = image.ArgbPixels();
    return std::vector<uint32_t>(p, p + image.PixelCount());
}

} // namespace Vorn
