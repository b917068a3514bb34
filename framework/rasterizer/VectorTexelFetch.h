#pragma once

#include "framework/rasterizer/RasterTexture.h"

#include <cstdint>

namespace Vorn
{

// The two texel fetches for runs of eight pixels at once, bit for bit the same as
// TexelFetch, with the coordinates of pixel i at (u + i du, v + i dv) in wrapping
// 32-bit arithmetic. Texels outside the texture read as 0, as there.
class VectorTexelFetch
{
public:
    static constexpr int Width = 8;

    // Which groups a run writes to the destination itself, as 0xFF000000 | source.
    enum class Store
    {
        Never,
        Always,
        WhenOpaque, // every source's alpha 240 or more
    };

    struct Run
    {
        int64_t stored = 0;   // pixels written
        bool pending = false; // the next group's sources are in the caller's buffer
    };

    // Whether the processor has the vector unit and it is enabled; without it runs
    // do nothing.
    static bool Available();
    // Turns the vector unit off and on again, to compare against the scalar fetches.
    static void SetEnabled(bool enabled);
    // Turns the sixteen-wide (AVX-512) form off and on again where the processor has
    // it, so that tests and benchmarks can run the eight-wide (AVX2) form alone there.
    static void SetWideFormEnabled(bool enabled);
    // Whether the processor has the sixteen-wide form and it is enabled.
    static bool WideFormAvailable();

    // Goes through whole groups of the count pixels: stores those the rule lets it
    // and stops at the first other group, handing its sources over. Fewer than eight
    // filtered pixels left at the end are stored too when the rule lets it store the
    // eight ending with them. A run may stop early with nothing pending; the caller
    // runs again from there.
    static Run FetchRun(const RasterTexture& texture, bool filter, Store store, int32_t u,
                        int32_t v, int32_t du, int32_t dv, int64_t count, uint32_t* pixels,
                        uint32_t* sources);
};

} // namespace Vorn
