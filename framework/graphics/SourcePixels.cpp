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

const uint32_t* SourcePixels::Row(int32_t x, int32_t y, int32_t count)
{
    const size_t start = size_t(y) * size_t(width) + size_t(x);
    if (argb)
        return argb + start;
    buffer.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        buffer[size_t(i)] = table[indices[start + size_t(i)]];
    return buffer.data();
}

const uint32_t* SourcePixels::MirroredRow(int32_t x, int32_t y, int32_t count)
{
    buffer.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        buffer[size_t(i)] = At(x + count - 1 - i, y);
    return buffer.data();
}

uint32_t SourcePixels::At(int32_t x, int32_t y) const
{
    const size_t at = size_t(y) * size_t(width) + size_t(x);
    return argb ? argb[at] : table[indices[at]];
}

} // namespace Vorn
