/*
 * Steps a 32-bit xorshift state and scales it into float ranges.
 */
#include "platform/particles/ParticleRandom.h"

namespace Vorn::Platform
{

uint32_t ParticleRandom::Next()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float ParticleRandom::Range(float min, float max)
{
    // 24 bits fit a float exactly, so the fraction never rounds up to 1.
    const float fraction = static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    return min + (max - min) * fraction;
}

} // namespace Vorn::Platform
