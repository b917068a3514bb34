#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// The particle library's own generator (xorshift32): the same seed gives the same
// particles on every run and machine.
class ParticleRandom
{
public:
    explicit ParticleRandom(uint32_t seed = 1) { Seed(seed); }

    // A seed of 0 is taken as 1 (xorshift never leaves 0).
    void Seed(uint32_t seed) { state = seed ? seed : 1; }
    uint32_t Next();
    // min + (max - min) x a fraction in [0, 1).
    float Range(float min, float max);

private:
    uint32_t state = 1;
};

} // namespace Vorn::Platform
