/*
 * Holds the random generator to exact values, so a changed sequence for a given seed shows as a
 * failure. Next must match std::mt19937 without its top bit, and the bounded draws are compared
 * with a twin of the same seed that is advanced in step.
 */
#include "framework/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <random>

using Vorn::RandomGenerator;

TEST(RandomGeneratorTest, PinnedValuesFromKnownSeeds)
{
    RandomGenerator fromDefault(4357);
    EXPECT_EQ(fromDefault.Next(), 2146374468u);
    EXPECT_EQ(fromDefault.Next(), 699692587u);
    EXPECT_EQ(fromDefault.Next(), 1213834231u);

    // Seed 0 gives the first value of seed 4357, which is why 0 is not among the seeds compared
    // with std::mt19937 below.
    RandomGenerator fromZero(0);
    EXPECT_EQ(fromZero.Next(), 2146374468u);

    RandomGenerator reference(5489);
    EXPECT_EQ(reference.Next(), 1351727964u); // 3499211612 without its top bit
}

TEST(RandomGeneratorTest, FollowsTheReferenceSequenceAcrossRegenerations)
{
    for (uint32_t seed : {1u, 4357u, 5489u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(seed);
        RandomGenerator generator(seed);
        std::mt19937 reference(seed);
        // The generator's state is 624 words, so 2000 draws regenerate it several times.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(generator.Next(), uint32_t(reference()) & 0x7FFFFFFFu) << "value " << i;
    }
}

TEST(RandomGeneratorTest, ReseedingRestartsTheSequence)
{
    RandomGenerator generator(77);
    const uint32_t first = generator.Next();
    for (int i = 0; i < 700; ++i)
        generator.Next();
    generator.Seed(77);
    EXPECT_EQ(generator.Next(), first);
}

TEST(RandomGeneratorTest, BoundedDraws)
{
    RandomGenerator generator(4357);
    RandomGenerator twin(4357);
    for (int i = 0; i < 200; ++i)
    {
        const uint32_t raw = twin.Next();
        EXPECT_EQ(generator.NextBelow(10), raw % 10);
    }
    EXPECT_EQ(generator.NextBelow(1), 0u);
    EXPECT_EQ(generator.NextBelow(0), 0u); // a caller error, answered with 0

    RandomGenerator a(99), b(99);
    for (int i = 0; i < 200; ++i)
    {
        // The divisor is the largest value Next can give, so the fraction can reach 1 itself and
        // the upper bound is inclusive.
        const double fraction = double(b.Next()) / 2147483647.0;
        const float value = a.NextFloat(1.0f);
        EXPECT_EQ(value, float(fraction));
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST(RandomGeneratorTest, GlobalGeneratorDrawsFromTheSeedGiven)
{
    Vorn::SeedRandom(5489);
    EXPECT_EQ(Vorn::GlobalRandom().Next(), 1351727964u);
    Vorn::SeedRandom(4357);
    RandomGenerator twin(4357);
    EXPECT_EQ(Vorn::RandomInt(1000), int32_t(twin.Next() % 1000));
    EXPECT_EQ(Vorn::RandomInt(1), 0);
    // RandomInt(1) used up a raw value although its result can only be 0, so the twin skips one
    // too.
    twin.Next();
    const float f = Vorn::RandomFloat(2.0f);
    EXPECT_EQ(f, float(2.0 * (double(twin.Next()) / 2147483647.0)));
}
