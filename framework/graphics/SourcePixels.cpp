/*
 * Hides whether a blit source is ARGB or palette-based. A constructor sets either argb, or table
 * and indices; the reading methods test argb and otherwise look each index up. Rows that cannot be
 * returned in place are built in buffer, so such a pointer holds only until the next built row.
 */
#include "framework/graphics/SourcePixels.h"

#include "framework/graphics/MemoryImage.h"

namespace Vorn
{

SourcePixels::SourcePixels(MemoryImage& image) : width(image.width)
{
    if (!image.bits && image.colorTable && image.colorIndices)
    {
        table = image.colorTable.get();
        indices = image.colorIndices.get();
    }
    else
    {
        argb = image.ArgbPixels();
    }
}

SourcePixels::SourcePixels(MemoryImage& image, const NativeDisplay& display) : width(image.width)
{
    // For a palette picture these words are its converted palette, not its pixels.
    const uint32_t* pixels = image.DisplayFormatPixels(display);
    if (image.colorTable && image.colorIndices)
    {
        table = pixels;
        indices = image.colorIndices.get();
    }
    else
    {
        argb = pixels;
    }
}

const uint32_t* SourcePixels::PaletteRow(int32_t x, int32_t y, int32_t count)
{
    const size_t start = size_t(y) * size_t(width) + size_t(x);
    buffer.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        buffer[size_t(i)] = table[indices[start + size_t(i)]];
    return buffer.data();
}

const uint32_t* SourcePixels::MirroredRow(int32_t x, int32_t y, int32_t count)
{
    buffer.resize(size_t(count));
    // x = 10 and count = 4 read columns 13, 12, 11, 10.
    for (int32_t i = 0; i < count; ++i)
        buffer[size_t(i)] = At(x + count - 1 - i, y);
    return buffer.data();
}

void SourcePixels::Gather(int32_t y, const int32_t* columns, int32_t count, uint32_t* out) const
{
    const size_t row = size_t(y) * size_t(width);
    if (argb)
    {
        const uint32_t* pixels = argb + row;
        for (int32_t j = 0; j < count; ++j)
            out[j] = pixels[columns[j]];
        return;
    }
    for (int32_t j = 0; j < count; ++j)
        out[j] = table[indices[row + size_t(columns[j])]];
}

} // namespace Vorn
