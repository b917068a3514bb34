#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn
{

// Per-pixel run lengths: each byte counts the pixels from it to the end of its row
// that share its class without interruption, capped at 255.
class RunTable
{
public:
    static constexpr uint32_t kMaxRun = 255;

    // classOf(i) gives the class of pixel i (row-major index).
    template <class ClassOf>
    static void Build(uint8_t* runs, int32_t width, int32_t height, ClassOf classOf)
    {
        for (int32_t y = 0; y < height; ++y)
        {
            const size_t row = size_t(y) * size_t(width);
            uint32_t count = 0;
            int previous = -1;
            for (int32_t x = width - 1; x >= 0; --x)
            {
                const int cls = classOf(row + size_t(x));
                count = (cls == previous) ? count + 1 : 1;
                previous = cls;
                runs[row + size_t(x)] = uint8_t(count < kMaxRun ? count : kMaxRun);
            }
        }
    }

    // Alpha classes: 0 transparent, 1 opaque, 2 anything between.
    static int AlphaClass(uint32_t alpha) { return alpha == 0 ? 0 : (alpha == 255 ? 1 : 2); }
};

} // namespace Vorn
