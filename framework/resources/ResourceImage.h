#pragma once

#include <cstdint>

namespace Vorn
{

struct ResourceImageOptions;

// A picture the resource manager holds: the application's shared picture, let go of
// when this object is destroyed.
class ResourceImage
{
public:
    virtual ~ResourceImage() = default;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Width x Height writable ARGB words, row by row; null when the picture has none.
    virtual uint32_t* ArgbPixels() = 0;
    // Tells the picture its pixels were changed through ArgbPixels.
    virtual void PixelsChanged() = 0;
    virtual void ApplyOptions(const ResourceImageOptions& options) = 0;
};

} // namespace Vorn
