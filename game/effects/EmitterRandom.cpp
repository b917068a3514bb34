/*
 * Steps a linear congruential generator, whose 32-bit overflow is part of the method, and scales
 * its result to a range.
 */
#include "game/effects/EmitterRandom.h"

namespace Vorn
{

namespace
{

uint32_t gEmitterSeed = 0;

} // namespace

float EmitterRandom::Range(float min, float max)
{
    gEmitterSeed = gEmitterSeed * 214013u + 2531011u;
    // Uses the upper 16 bits: the largest value, 65535, times 65537 is 4294967295, so the fraction
    // stays just below 1.
    const double fraction = static_cast<double>(gEmitterSeed >> 16) * 65537.0 / 4294967296.0;
    return static_cast<float>(min + (max - min) * fraction);
}

uint32_t EmitterRandom::Seed()
{
    return gEmitterSeed;
}

void EmitterRandom::SetSeed(uint32_t seed)
{
    gEmitterSeed = seed;
}

} // namespace Vorn
