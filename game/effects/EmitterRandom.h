#pragma once

#include <cstdint>

namespace Vorn
{

// The simple emitters' own generator, apart from the application's: one 32-bit seed for the
// process, 0 at start and never seeded by the game.
class EmitterRandom
{
public:
    // min + (max - min) x a fraction in [0, 1); the seed moves on even when min = max.
    static float Range(float min, float max);
    static uint32_t Seed();
    // For tests.
    static void SetSeed(uint32_t seed);
};

} // namespace Vorn
