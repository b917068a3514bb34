#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn
{

class MemoryImage;
class NativeDisplay;

// Reads rows of a blit source as ARGB words, whether the image holds ARGB pixels or a
// palette picture (which stays in palette form).
class SourcePixels
{
public:
    explicit SourcePixels(MemoryImage& image);
    // The image's display-format pixels instead, through its palette when it has one.
    SourcePixels(MemoryImage& image, const NativeDisplay& display);

    // Whether the rows are read where the pixels lie, one after the other.
    bool Direct() const { return argb != nullptr; }
    int32_t Width() const { return width; }
    // count pixels of row y starting at column x.
    const uint32_t* Row(int32_t x, int32_t y, int32_t count)
    {
        if (argb)
            return argb + size_t(y) * size_t(width) + size_t(x);
        return PaletteRow(x, y, count);
    }
    // The same pixels in reverse order: the first is column x + count - 1.
    const uint32_t* MirroredRow(int32_t x, int32_t y, int32_t count);
    uint32_t At(int32_t x, int32_t y) const
    {
        const size_t at = size_t(y) * size_t(width) + size_t(x);
        return argb ? argb[at] : table[indices[at]];
    }
    // Pixels of row y at the given columns.
    void Gather(int32_t y, const int32_t* columns, int32_t count, uint32_t* out) const;

private:
    const uint32_t* PaletteRow(int32_t x, int32_t y, int32_t count);

    const uint32_t* argb = nullptr;
    const uint32_t* table = nullptr;
    const uint8_t* indices = nullptr;
    int32_t width = 0;
    std::vector<uint32_t> buffer;
};

} // namespace Vorn
