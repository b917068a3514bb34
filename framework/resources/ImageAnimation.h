#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorn
{

// Frame sequence of an animated image: which cell each frame shows and how long.
struct ImageAnimation
{
    enum Kind : int32_t
    {
        None = 0,
        Once = 1,
        PingPong = 2,
        Loop = 3,
    };

    int32_t kind = None;
    int32_t frameDelay = 1;
    int32_t frameCount = 1;
    std::vector<int32_t> frameDelays;
    std::vector<int32_t> frameMap;
    int32_t totalTime = 0;

    // Stores the delay of one frame, growing the delay list with zeros as needed.
    void SetFrameDelay(int32_t index, int32_t delay);

    // Completes the record after its fields were filled from a description.
    void BuildFrameTable(int32_t cellCount, int32_t firstDelay, int32_t lastDelay);
};

} // namespace Vorn
