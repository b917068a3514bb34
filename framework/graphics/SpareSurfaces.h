#pragma once

#include "platform/display/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn
{

// Surfaces that pictures gave up, kept until the next frame is shown, so that a picture
// drawn again takes one of its size instead of fresh memory.
class SpareSurfaces
{
public:
    using Pointer = std::shared_ptr<Platform::Surface>;

    void Keep(Pointer surface);
    // A kept surface of this size, format and memory with no colour key; null when none.
    Pointer Take(int32_t width, int32_t height, const Platform::PixelFormat& format,
                 bool videoMemory);
    void Release() { kept.clear(); }
    size_t Count() const { return kept.size(); }

private:
    std::vector<Pointer> kept;
};

} // namespace Vorn
