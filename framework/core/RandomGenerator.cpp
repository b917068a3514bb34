/*
 * Generates pseudo-random numbers from a 624-word Mersenne Twister block. Seeding fills the block
 * and marks it used up, so the first draw regenerates it, after which words are handed out one by
 * one with their bits mixed. The free functions draw from one shared instance, so their results
 * depend on the order of calls.
 */
#include "framework/core/RandomGenerator.h"

namespace Vorn
{

namespace
{

constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

} // namespace

void RandomGenerator::Seed(uint32_t seed)
{
    if (seed == 0)
        seed = kDefaultSeed;
    state[0] = seed;
    for (int i = 1; i < kWords; ++i)
    {
        const uint32_t previous = state[i - 1];
        state[i] = 1812433253u * (previous ^ (previous >> 30)) + uint32_t(i);
    }
    index = kWords;
}

void RandomGenerator::Twist()
{
    // In place and in increasing order: later words read ones already regenerated.
    for (int k = 0; k < kWords; ++k)
    {
        // Joins the top bit of one word to the low 31 bits of the next.
        const uint32_t y = (state[k] & kUpperMask) | (state[(k + 1) % kWords] & kLowerMask);
        state[k] = state[(k + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    index = 0;
}

uint32_t RandomGenerator::Next()
{
    if (index >= kWords)
        Twist();
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y & kLowerMask;
}

uint32_t RandomGenerator::NextBelow(uint32_t n)
{
    if (n == 0)
        return 0;
    return Next() % n;
}

float RandomGenerator::NextFloat(float x)
{
    return float(double(x) * (double(Next()) / 2147483647.0));
}

RandomGenerator& GlobalRandom()
{
    // Built on first use, so other start-up code may draw from it safely.
    static RandomGenerator generator;
    return generator;
}

int32_t RandomInt(int32_t n)
{
    // A negative n turns into at least 2^31 as unsigned, so the 31-bit draw comes back whole.
    return int32_t(GlobalRandom().NextBelow(uint32_t(n)));
}

float RandomFloat(float x)
{
    return GlobalRandom().NextFloat(x);
}

void SeedRandom(uint32_t seed)
{
    GlobalRandom().Seed(seed);
}

} // namespace Vorn
