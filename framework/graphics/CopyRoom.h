#pragma once

#include <cstddef>

namespace Vorn
{

class MemoryImage;

// Counts the copies an image makes of its pixels to be drawn (display-format pixels, run
// tables) against the room of the pictures it belongs to.
class CopyRoom
{
public:
    virtual ~CopyRoom() = default;

    // Before image makes a copy of that many bytes: the room may free other images' copies.
    virtual void MakeRoomForCopy(MemoryImage& image, size_t bytes) = 0;
    // The bytes image's copies take changed from before to now.
    virtual void CopiesChanged(MemoryImage& image, size_t before, size_t now) = 0;
};

} // namespace Vorn
