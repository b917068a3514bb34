/*
 * Steps one process-wide seed per draw, so equal seeds followed by equal numbers of draws give
 * equal values.
 */
#include "framework/core/StandardRandom.h"

namespace Vorn
{

namespace
{

uint32_t gStandardSeed = 1;

} // namespace

void StandardRandom::Seed(uint32_t seed)
{
    gStandardSeed = seed;
}

int StandardRandom::Next()
{
    gStandardSeed = gStandardSeed * 214013u + 2531011u;
    return static_cast<int>((gStandardSeed >> 16) & 0x7FFF);
}

} // namespace Vorn
