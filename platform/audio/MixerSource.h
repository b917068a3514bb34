#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn::Platform
{

// Something the mixer adds into its stereo accumulator while it is active.
class MixerSource
{
public:
    virtual ~MixerSource() = default;

    // Adds frames stereo frames into acc (left, right interleaved, 16-bit scale).
    // Called with the mixer's lock held; false once the source has finished and
    // should leave the active list.
    virtual bool MixInto(int32_t* acc, size_t frames) = 0;
};

} // namespace Vorn::Platform
