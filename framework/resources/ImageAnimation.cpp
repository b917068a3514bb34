/*
 * Holds the timing of an animated picture and completes it once the description is read.
 * BuildFrameTable settles the frame count first, then the single delays, then the total, since
 * each step uses the one before.
 */
#include "framework/resources/ImageAnimation.h"

#include <numeric>

namespace Vorn
{

void ImageAnimation::SetFrameDelay(int32_t index, int32_t delay)
{
    if (index < 0)
        return;
    if (frameDelays.size() < size_t(index) + 1)
        frameDelays.resize(size_t(index) + 1, 0);
    // A negative index was dropped above, and gaps hold 0, which BuildFrameTable later replaces
    // with frameDelay.
    frameDelays[size_t(index)] = delay;
}

void ImageAnimation::BuildFrameTable(int32_t cellCount, int32_t firstDelay, int32_t lastDelay)
{
    frameCount = cellCount > 0 ? cellCount : 1;
    if (frameDelay <= 0)
        frameDelay = 1;

    if (kind == PingPong && frameCount > 1)
    {
        frameMap.clear();
        for (int32_t i = 0; i < cellCount; ++i)
            frameMap.push_back(i);
        // The way back leaves out both end cells so that neither shows twice in a row: 4 cells
        // give 0 1 2 3 2 1, six frames.
        for (int32_t i = cellCount - 2; i >= 1; --i)
            frameMap.push_back(i);
    }
    if (!frameMap.empty())
        frameCount = int32_t(frameMap.size());

    if (firstDelay > 0)
        SetFrameDelay(0, firstDelay);
    if (lastDelay > 0)
        SetFrameDelay(frameCount - 1, lastDelay);

    if (!frameDelays.empty())
    {
        frameDelays.resize(size_t(frameCount), 0);
        for (int32_t& delay : frameDelays)
            if (delay < 1)
                delay = frameDelay;
        totalTime = std::accumulate(frameDelays.begin(), frameDelays.end(), 0);
    }
    else
    {
        totalTime = frameCount * frameDelay;
    }

    if (!frameMap.empty())
        frameMap.resize(size_t(frameCount));
}

} // namespace Vorn
