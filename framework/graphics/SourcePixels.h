#pragma once

#include <cstdint>
#include <vector>

namespace Vorn
{

class MemoryImage;

// Reads rows of a blit source as ARGB words, whether the image holds ARGB pixels or a
// palette picture (which stays in palette form).
class SourcePixels
{
public:
    explicit SourcePixels(MemoryImage& image);

    // count pixels of row y starting at column x.
    const uint32_t* Row(int32_t x, int32_t y, int32_t count);
    // The same pixels in reverse order: the first is column x + count - 1.
    const uint32_t* MirroredRow(int32_t x, int32_t y, int32_t count);
    uint32_t At(int32_t x, int32_t y) const;

private:
    const uint32_t* argb = nullptr;
    const uint32_t* table = nullptr;
    const uint8_t* indices = nullptr;
    int32_t width = 0;
    std::vector<uint32_t> buffer;
};

} // namespace Vorn
