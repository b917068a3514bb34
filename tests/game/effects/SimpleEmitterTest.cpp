/*
 * Steps SimpleEmitter by fixed times and compares particle counts, motion, path position and
 * drawing with values worked out by hand. The Emitter helper fixes the place and the life, and
 * each test then sets the fields it is about before the first Step. Where a property is drawn from
 * a range, both ends are set equal so that the outcome does not depend on chance.
 */
#include "game/effects/SimpleEmitter.h"
#include "framework/graphics/Graphics.h"
#include "game/effects/EmitterRandom.h"
#include "game/effects/ParticleEmitterList.h"
#include "game/effects/ParticleMath.h"
#include "tests/framework/graphics/RecordingImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using testing::ElementsAre;

// An emitter at (100, 100) whose particles live long and stand still.
std::unique_ptr<SimpleEmitter> Emitter(int rate, float duration = 100)
{
    auto emitter = std::make_unique<SimpleEmitter>();
    emitter->rate = rate;
    emitter->duration = duration;
    // A life of 50 seconds outlasts these short runs, so unless a test shortens it no particle
    // dies during the counting.
    emitter->lifeMin = emitter->lifeMax = 50;
    // Twice, so that new particles do not spread along the way from 0, 0.
    emitter->SetPosition(100, 100, false);
    emitter->SetPosition(100, 100, false);
    return emitter;
}

// How many particles each of the first updates adds.
std::vector<int> Added(SimpleEmitter& emitter, int updates)
{
    std::vector<int> added;
    for (int i = 0; i < updates; ++i)
    {
        // The difference equals the number emitted only as long as no particle dies in the same
        // step.
        const int before = emitter.GetParticleCount();
        emitter.Step(0.01f);
        added.push_back(emitter.GetParticleCount() - before);
    }
    return added;
}

TEST(SimpleEmitter, TheFirstUpdateEmitsOneThenTheRateCarriesItsFractions)
{
    EXPECT_THAT(Added(*Emitter(0), 3), ElementsAre(1, 0, 0));
    EXPECT_THAT(Added(*Emitter(1000), 2), ElementsAre(1, 10));
    // A rate of 150 over 0.01 seconds is 1.5 particles. After the first update's single one, 1.5
    // gives 1 and carries 0.5, then 2.0 gives 2 and carries nothing, and so on.
    EXPECT_THAT(Added(*Emitter(150), 6), ElementsAre(1, 1, 2, 1, 2, 1));
    const auto many = Emitter(100000);
    Added(*many, 3);
    EXPECT_EQ(many->GetParticleCount(), SimpleEmitter::kMaxParticles);
}

TEST(SimpleEmitter, AStepIntervalRunsAtMostOneUpdatePerCall)
{
    const auto emitter = Emitter(0, 1);
    emitter->stepInterval = 0.03f;
    emitter->Step(0.02f);
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    emitter->Step(0.02f); // 0.04: one update of 0.03, 0.01 left
    EXPECT_EQ(emitter->GetParticleCount(), 1);
    EXPECT_FLOAT_EQ(emitter->age, 0.03f);
    // About 0.51 seconds are now waiting, some 17 intervals of 0.03, yet the age grows by just
    // one.
    emitter->Step(0.5f); // many intervals owed: still one update
    EXPECT_FLOAT_EQ(emitter->age, 0.06f);
}

TEST(SimpleEmitter, FinishedEmittersLeaveTheListOnceTheirParticlesAreGone)
{
    ParticleEmitterList list;
    list.Init(100);
    auto forever = Emitter(10);
    // An age of -1 marks an emitter without an end: it is still -1 and still listed after a
    // thousand updates.
    forever->age = -1;
    auto brief = Emitter(10, 0.02f);
    brief->lifeMin = brief->lifeMax = 0.05f;
    ASSERT_TRUE(list.Add(std::move(forever)));
    ASSERT_TRUE(list.Add(std::move(brief)));
    for (int i = 0; i < 3; ++i)
        list.UpdateAll(0.01f);
    ASSERT_EQ(list.Count(), 2); // finished, but its particles still live
    EXPECT_EQ(list.Get(1)->age, SimpleEmitter::kFinished);
    // Ten updates are 0.1 seconds, longer than the 0.05 that the brief emitter's particles live.
    for (int i = 0; i < 10; ++i)
        list.UpdateAll(0.01f);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0)->age, -1);
    for (int i = 0; i < 1000; ++i)
        list.UpdateAll(0.01f);
    EXPECT_EQ(list.Count(), 1);
}

TEST(SimpleEmitter, ParticlesMoveByVelocityPerStepAndFallByGravityPerSecond)
{
    EmitterRandom::SetSeed(7);
    const auto emitter = Emitter(0);
    emitter->speedMin = emitter->speedMax = 2;
    emitter->direction = 3.14159265f / 2; // to the right
    emitter->gravityMin = emitter->gravityMax = 100;
    emitter->Step(0.01f);
    // Copied by value, because the next Step changes the particle in place.
    const SimpleParticle born = emitter->GetParticle(0);
    EXPECT_NEAR(born.vx, 2, 1e-5f);
    EXPECT_NEAR(born.vy, 0, 1e-5f);
    emitter->Step(0.01f);
    const SimpleParticle& moved = emitter->GetParticle(0);
    EXPECT_NEAR(moved.x - born.x, 2, 1e-4f);
    EXPECT_NEAR(moved.vy, 1, 1e-4f);
    // Gravity adds 100 * 0.01 = 1 to vy, and y moves by that new speed in the same step. The 2 in
    // x is a whole step's move, not scaled by time.
    EXPECT_NEAR(moved.y - born.y, 1, 1e-4f);
}

TEST(SimpleEmitter, PathsRunOnceLoopOrGoBackAndForth)
{
    // Four points make three segments, so the loop goes from index 2 back to 0. Back and forth
    // shows 3 and 0 twice, once on arriving and once on turning round.
    const struct
    {
        int mode;
        std::vector<int> indexes; // after each whole segment
        bool activeAtEnd;
    } cases[] = {
        {SimpleEmitter::kPathOnce, {1, 2, 3}, false},
        {SimpleEmitter::kPathLoop, {1, 2, 0, 1}, true},
        {SimpleEmitter::kPathBackAndForth, {1, 2, 3, 3, 2, 1, 0, 0, 1}, true},
    };
    for (const auto& c : cases)
    {
        SimpleEmitter emitter;
        emitter.path = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        emitter.pathMode = c.mode;
        emitter.pathActive = true;
        emitter.segmentDuration = 1;
        emitter.age = -1;
        std::vector<int> indexes;
        // The loop also ends once the path is no longer active, so fewer indexes may be gathered
        // than the table holds; the comparison uses just that many.
        for (size_t segment = 0; segment < c.indexes.size() && emitter.pathActive; ++segment)
        {
            emitter.Step(1.0f);
            emitter.Step(0.25f);
            emitter.Step(-0.25f);
            indexes.push_back(emitter.GetPathIndex());
        }
        EXPECT_EQ(indexes, std::vector<int>(c.indexes.begin(),
                                            c.indexes.begin() + static_cast<long>(indexes.size())))
            << "mode " << c.mode;
        EXPECT_EQ(emitter.pathActive, c.activeAtEnd) << "mode " << c.mode;
    }
    // Within a segment the emitter stands at the fraction of the way.
    SimpleEmitter emitter;
    emitter.path = {{0, 0}, {100, 50}};
    emitter.pathActive = true;
    emitter.segmentDuration = 2;
    emitter.Step(0.5f);
    EXPECT_EQ(emitter.GetX(), 25);
    // Half a second out of two is a quarter of the way, (25, 12.5); the y comes out as the whole
    // number 12.
    EXPECT_EQ(emitter.GetY(), 12);
}

TEST(SimpleEmitter, ColoursPackUnclampedAndPolygonsClipFromThreePoints)
{
    // The green of 0.5 is 127.5 and is cut to 127, or 0x7F; the bytes run alpha, red, green, blue.
    EXPECT_EQ(PackParticleColor(1, 0.5f, 0, 1), 0xFFFF7F00u);
    // A red of 1.2 is 306: it runs into the alpha byte.
    EXPECT_EQ(PackParticleColor(1.2f, 0, 0, 0), 0x01320000u);
    EXPECT_NEAR(FastInvSqrt(4), 0.5f, 1e-3f);

    RecordingImage sprite(8, 8), screen(1024, 768);
    Graphics graphics(&screen);
    const auto emitter = Emitter(0);
    emitter->image = &sprite;
    emitter->additive = true;
    // Even at rate 0 the first update emits one particle, so an unclipped Draw makes one call.
    emitter->Step(0.01f);
    // Two points enclose no area, so this polygon is ignored and the particle is drawn.
    emitter->clipPolygon = {{0, 0}, {500, 500}};
    emitter->Draw(graphics);
    EXPECT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(graphics.CurrentBlendMode(), BlendMode::Normal);
    emitter->clipPolygon = {{0, 0}, {50, 0}, {0, 50}}; // away from (100, 100)
    emitter->Draw(graphics);
    EXPECT_EQ(screen.calls.size(), 1u);
    // The long side is x + y = 300. The particle has 200 and is drawn; below, (10, 10) is inside
    // and (200, 200), with 400, is outside.
    emitter->clipPolygon = {{0, 0}, {300, 0}, {0, 300}};
    emitter->Draw(graphics);
    EXPECT_EQ(screen.calls.size(), 2u);
    EXPECT_TRUE(emitter->Clip(10, 10));
    EXPECT_FALSE(emitter->Clip(200, 200));
}

} // namespace
} // namespace Vorn
