#pragma once

#include <cstdint>

namespace Vorn
{

// The C library's small generator as the game knows it: a 15-bit linear congruential
// generator (seed x 214013 + 2531011, value = bits 16..30 of the seed). One per process;
// the application seeds it once at start-up with the tick count.
class StandardRandom
{
public:
    static constexpr int kMax = 32767;

    static void Seed(uint32_t seed);
    // 0 .. kMax.
    static int Next();
};

} // namespace Vorn
