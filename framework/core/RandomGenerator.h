#pragma once

#include <array>
#include <cstdint>

namespace Vorn
{

// Mersenne Twister MT19937 returning 31-bit values. The process has one
// global generator so that a demo can replay every random decision from a
// stored seed.
class RandomGenerator
{
public:
    static constexpr uint32_t kDefaultSeed = 4357;

    explicit RandomGenerator(uint32_t seed = kDefaultSeed) { Seed(seed); }

    // A seed of 0 is taken as the default seed.
    void Seed(uint32_t seed);
    // 0 .. 2^31 - 1.
    uint32_t Next();
    // Next() modulo n; 0 when n is 0.
    uint32_t NextBelow(uint32_t n);
    // A value in [0, x], both ends included.
    float NextFloat(float x);

private:
    static constexpr int kWords = 624;

    void Twist();

    std::array<uint32_t, kWords> state{};
    int32_t index = kWords;
};

// The process-wide generator, seeded with the default seed at program load.
RandomGenerator& GlobalRandom();

// Draws from the process-wide generator.
int32_t RandomInt(int32_t n);
float RandomFloat(float x);
void SeedRandom(uint32_t seed);

} // namespace Vorn
