#pragma once

#include "platform/display/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn
{

// The picture and the state of its pixels a surface copies (none: nothing known).
struct SurfaceCopy
{
    const void* picture = nullptr;
    uint64_t pixelStamp = 0;
    bool transparent = false;
    bool firstPixelKey = false;
    bool operator==(const SurfaceCopy&) const = default;
};

// Surfaces that pictures gave up, kept until the next frame is shown, so that a picture
// drawn again takes its own back as it was, or one of its size instead of fresh memory.
class SpareSurfaces
{
public:
    using Pointer = std::shared_ptr<Platform::Surface>;
    using Copy = SurfaceCopy;

    void Keep(Pointer surface, const Copy& of = {});
    // The kept surface that still copies the picture as it is now, colour key and all; null
    // when none.
    Pointer TakeOwn(const Copy& of, bool videoMemory);
    // A kept surface of this size, format and memory with no colour key; null when none.
    Pointer Take(int32_t width, int32_t height, const Platform::PixelFormat& format,
                 bool videoMemory);
    void Release() { kept.clear(); }
    size_t Count() const { return kept.size(); }

private:
    struct Kept
    {
        Pointer surface;
        Copy of;
    };
    std::vector<Kept> kept;
};

} // namespace Vorn
