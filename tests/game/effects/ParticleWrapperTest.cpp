/*
 * Drives MP_Manager and MP_Emitter over two different libraries. ParticleWrapperTest puts a
 * recording library beneath them and compares the exact order of library calls, while
 * BoardParticleTest runs the real ParticleEngine and counts live particles against the bound its
 * emitters share. Both fixtures load a file, stop what was loaded and then work mainly on copies.
 * The record of calls accumulates, so TakeCalls is also used to drop what earlier steps left
 * behind.
 */
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleImageHost.h"
#include "game/services/GameGlobals.h"
#include "platform/particles/ParticleEngine.h"
#include "tests/game/effects/RecordingParticleLibrary.h"
#include "tests/platform/system/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

using testing::ElementsAre;

// Answering null for frame pictures keeps the tests independent of picture files, while the atlas
// is still a real, default-made image.
class BlankImages : public ParticleImageHost
{
public:
    std::unique_ptr<MemoryImage> MakeAtlasImage() override
    {
        return std::make_unique<MemoryImage>();
    }
    std::unique_ptr<Image> LoadFramePicture(const std::string&) override { return nullptr; }
};

// Keeps the triangles drawn into it with the blend mode of each call.
class TriangleImage : public MemoryImage
{
public:
    struct Draw
    {
        BlendMode mode;
        std::vector<TexturedVertex> vertices;
    };
    std::vector<Draw> draws;

    void BlitTexturedTriangles(Image*, const TexturedVertex* vertices, int count, const Rect&,
                               const Color&, BlendMode mode, float, float, bool) override
    {
        // The count is in triangles, hence three vertices for each. They are copied so that a test
        // can look at them after Render has returned.
        draws.push_back(Draw{mode, std::vector<TexturedVertex>(vertices, vertices + count * 3)});
    }
};

// The manager started as the game starts it, over two emitters "Hint" and "smoke".
class ParticleWrapperTest : public testing::Test
{
protected:
    // The library and the images are declared before the manager that works on them, so they are
    // destroyed after it.
    RecordingParticleLibrary library;
    BlankImages images;
    std::unique_ptr<MP_Manager> manager;

    void SetUp() override
    {
        library.entries = {"Hint", "smoke"};
        library.texture.atlasWidth = library.texture.atlasHeight = 64;
        // A frame of 16 in an atlas of 64 takes 16 / 64 = 0.25 of each side, which gives the right
        // and bottom edges below.
        library.texture.frameWidth = library.texture.frameHeight = 16;
        library.texture.right = library.texture.bottom = 0.25f;
        manager = std::make_unique<MP_Manager>(library, images);
        manager->Initialization(1, 0, false, "work");
        // Here -1 is the answer for success; a file that does not open gives -2.
        ASSERT_EQ(manager->LoadEmitters("particles/particles_pak.ptc"), -1);
        manager->BuildAtlases("images/particles", 1024, 1024, 0, 0.1f);
        manager->CloseFiles();
        manager->StopAll();
        library.TakeCalls();
    }

    // A playing copy of the named emitter.
    MP_Emitter* Copy(const char* name)
    {
        // The library numbers handles from 1, so Hint is 1, smoke is 2 and the first copy a test
        // makes is 3, the number seen in the expected calls.
        MP_Emitter* copy =
            manager->GetEmitter(manager->DuplicateEmitter(manager->FindEmitter(name)));
        copy->SetState(MP_Emitter::kPlaying);
        return copy;
    }
};

// Manager indexes count from 0 and library handles from 1, so emitters 0 and 1 of the manager are
// library.emitters[1] and library.emitters[2].
TEST_F(ParticleWrapperTest, StartUpLoadsEveryEmitterStoppedAndFindsThemWhateverTheCase)
{
    ASSERT_EQ(manager->GetEmitterCount(), 2);
    EXPECT_EQ(manager->GetEmitter(0)->GetState(), MP_Emitter::kStopped);
    EXPECT_EQ(manager->FindEmitter("HINT"), manager->GetEmitter(0));
    EXPECT_EQ(manager->FindEmitter("Smoke"), manager->GetEmitter(1));
    EXPECT_EQ(manager->FindEmitter("drip"), nullptr);
    EXPECT_EQ(manager->GetEmitter(2), nullptr);
    EXPECT_EQ(manager->GetEmitter(-1), nullptr);
    // Each type got a frame list; its texture id now names that list.
    EXPECT_EQ(library.emitters[1].textureId, 0);
    EXPECT_EQ(library.emitters[2].textureId, 1);
    EXPECT_NE(manager->GetAtlasImage(0), nullptr);
}

TEST_F(ParticleWrapperTest, CopiesFollowTheLoadedEmittersAndTheSearchStillAnswersTheOriginal)
{
    MP_Emitter* hint = manager->FindEmitter("hint");
    // The answer is the manager's index, 2 after the two loaded emitters, while the recorded call
    // names library handles: source 1 and copy 3.
    EXPECT_EQ(manager->DuplicateEmitter(hint), 2);
    EXPECT_EQ(manager->DuplicateEmitter(hint), 3);
    EXPECT_EQ(manager->DuplicateEmitter(hint), 4);
    // The library's copies carry the source's name as well, so the search has to settle on the
    // loaded emitter.
    EXPECT_EQ(manager->FindEmitter("hint"), hint);
    EXPECT_THAT(library.TakeCalls(), ElementsAre("DuplicateEmitter 1 3", "DuplicateEmitter 1 4",
                                                 "DuplicateEmitter 1 5"));
}

TEST_F(ParticleWrapperTest, ACopyRestartsOnItsFirstUpdateAndStopsWhenTheLibrarySaysFinished)
{
    MP_Emitter* copy = Copy("hint");
    library.TakeCalls();
    manager->UpdateAll(16);
    manager->UpdateAll(12);
    EXPECT_THAT(library.TakeCalls(), ElementsAre("Restart 3", "Update 3 16", "Update 3 12"));

    // The false answer arrives through a normal Update call, so Update is recorded before Stop.
    // After that UpdateAll passes the emitter over and Render draws nothing.
    library.emitters[3].updateAnswer = false;
    manager->UpdateAll(10);
    EXPECT_EQ(copy->GetState(), MP_Emitter::kStopped);
    EXPECT_THAT(library.TakeCalls(), ElementsAre("Update 3 10", "Stop 3"));
    manager->UpdateAll(10);
    EXPECT_TRUE(library.TakeCalls().empty());
    EXPECT_EQ(copy->Render(), 0);
}

TEST_F(ParticleWrapperTest, AnInterruptedEmitterStopsWithoutStoppingItsParticles)
{
    MP_Emitter* copy = Copy("hint");
    manager->UpdateAll(10);
    library.TakeCalls();
    // Interrupting sets the library's flag and the emitter goes on being updated. Setting kStopped
    // afterwards ends the updates but adds no Stop call, which is the difference from an emitter
    // that finishes by itself.
    copy->SetState(MP_Emitter::kInterrupted);
    manager->UpdateAll(10);
    copy->SetState(MP_Emitter::kStopped);
    manager->UpdateAll(10);
    EXPECT_THAT(library.TakeCalls(), ElementsAre("SetInterrupt 3 1", "Update 3 10"));
}

TEST_F(ParticleWrapperTest, PlayingAStoppedEmitterRewindsItFirst)
{
    MP_Emitter* copy = Copy("hint");
    manager->UpdateAll(10);
    copy->SetState(MP_Emitter::kStopped);
    library.TakeCalls();
    copy->SetState(MP_Emitter::kPlaying);
    // The recording library writes "null" for a null file name. The emitter is not an interval-one
    // emitter here, so it is rewound without a cache file.
    EXPECT_THAT(library.TakeCalls(), ElementsAre("EmitterToInterval1 3 null"));
    // Before its first update a copy is rewound by that update's restart instead.
    MP_Emitter* fresh = Copy("hint");
    fresh->SetState(MP_Emitter::kStopped);
    library.TakeCalls();
    fresh->SetState(MP_Emitter::kPlaying);
    EXPECT_TRUE(library.TakeCalls().empty());
}

TEST_F(ParticleWrapperTest, EveryCopyWithIntervalOneHasACacheFileOfItsOwn)
{
    // The flag is set on the loaded smoke, handle 2, before copying; duplication copies the whole
    // library entry, so both copies inherit it.
    library.emitters[2].interval1 = true;
    MP_Emitter* first = Copy("smoke");
    MP_Emitter* second = Copy("smoke");
    library.TakeCalls();
    manager->UpdateAll(10);
    EXPECT_FALSE(first->GetCacheFile().empty());
    EXPECT_NE(first->GetCacheFile(), second->GetCacheFile());
    // Searching backwards from position 0 can match only at the very start, so an answer of 0
    // means the name begins with the work folder given at set-up.
    EXPECT_EQ(first->GetCacheFile().rfind("work/mp", 0), 0u) << first->GetCacheFile();
    const std::vector<std::string> calls = library.TakeCalls();
    EXPECT_EQ(calls.front(), "EmitterToInterval1 3 " + first->GetCacheFile());
}

TEST_F(ParticleWrapperTest, MovingWithoutRestartCarriesTheParticlesOnlyForTheMove)
{
    MP_Emitter* copy = Copy("hint");
    library.TakeCalls();
    // Position mode is on just around the position call and off again afterwards; left on, it
    // would affect later moves too.
    copy->Move(Vector3{40, 30, 2}, false);
    EXPECT_THAT(library.TakeCalls(),
                ElementsAre("SetEmitterPositionMode 3 1", "SetEmitterPosition 3 40 30",
                            "SetEmitterPositionMode 3 0"));
    // The library is given x and y only, so z has to be kept by the wrapper.
    EXPECT_EQ(copy->GetZ(), 2);
    // With a restart the order matters: Restart is recorded before the new position, and position
    // mode is not touched.
    copy->Move(Vector3{5, 6, 0}, true);
    EXPECT_THAT(library.TakeCalls(), ElementsAre("Restart 3", "SetEmitterPosition 3 5 6"));
}

TEST_F(ParticleWrapperTest, AnAdditiveTypeDrawsTwoTrianglesPerParticleAndLeavesTheNormalMode)
{
    MP_Emitter* copy = Copy("hint");
    // This flag on the copy's library entry is what makes the wrapper choose additive blending.
    library.emitters[3].intensive = true;
    library.emitters[3].particles = {{10, 20, 1, 0, 0x80FF0000, 0}, {30, 40, 1, 0, 0xFF00FF00, 0}};
    TriangleImage screen;
    Graphics graphics(&screen);
    // Render draws through this global. It points at a local object, so it is set back to null
    // before that object goes out of scope.
    gParticleGraphics = &graphics;
    EXPECT_EQ(copy->Render(), 2);
    gParticleGraphics = nullptr;

    // Each particle arrives as a draw call of its own, so two particles make two entries.
    ASSERT_EQ(screen.draws.size(), 2u);
    EXPECT_EQ(screen.draws[0].mode, BlendMode::Additive);
    EXPECT_EQ(graphics.CurrentBlendMode(), BlendMode::Normal);
    const std::vector<TexturedVertex>& quad = screen.draws[0].vertices;
    ASSERT_EQ(quad.size(), 6u);
    // Top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
    const float expected[6][4] = {{9, 19, 0, 0},      {11, 19, 0.25f, 0},     {9, 21, 0, 0.25f},
                                  {11, 19, 0.25f, 0}, {11, 21, 0.25f, 0.25f}, {9, 21, 0, 0.25f}};
    // The recording library puts the corners one unit around the particle, so (10, 20) spans x 9
    // to 11 and y 19 to 21. The 0.25 texture edge comes from set-up.
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(quad[i].x, expected[i][0]) << i;
        EXPECT_EQ(quad[i].y, expected[i][1]) << i;
        EXPECT_EQ(quad[i].u, expected[i][2]) << i;
        EXPECT_EQ(quad[i].v, expected[i][3]) << i;
        EXPECT_EQ(quad[i].color, 0x80FF0000u) << i;
    }
}

TEST_F(ParticleWrapperTest, APartOutsideItsIntervalIsNotDrawn)
{
    MP_Emitter* copy = Copy("hint");
    library.emitters[3].particles = {{10, 20, 1, 0, 0xFFFFFFFF, 0}};
    // The particle is there to be drawn; only this flag keeps it off the screen.
    library.emitters[3].inInterval = false;
    TriangleImage screen;
    Graphics graphics(&screen);
    gParticleGraphics = &graphics;
    EXPECT_EQ(copy->Render(), 0);
    gParticleGraphics = nullptr;
    EXPECT_TRUE(screen.draws.empty());
}

TEST_F(ParticleWrapperTest, ReleasedCopiesAreFreedAndTheirPlaceReusedWhileLoadedOnesOnlyStop)
{
    MP_Emitter* hint = manager->FindEmitter("hint");
    const int first = manager->DuplicateEmitter(hint);
    library.TakeCalls();
    EXPECT_TRUE(manager->ReleaseEmitter(manager->GetEmitter(first)));
    EXPECT_THAT(library.TakeCalls(), ElementsAre("UnloadEmitter 3"));
    EXPECT_EQ(manager->GetEmitter(first), nullptr);
    // The freed index is handed out again, so the count below stays at 3: two loaded emitters and
    // one copy.
    EXPECT_EQ(manager->DuplicateEmitter(hint), first);
    EXPECT_EQ(manager->GetEmitterCount(), 3);

    hint->SetState(MP_Emitter::kPlaying);
    // Releasing a loaded emitter also answers true, but it keeps its place and can still be found
    // by name; it is merely stopped.
    EXPECT_TRUE(manager->ReleaseEmitter(hint));
    EXPECT_EQ(manager->FindEmitter("hint"), hint);
    EXPECT_EQ(hint->GetState(), MP_Emitter::kStopped);
    EXPECT_FALSE(manager->ReleaseEmitter(nullptr));
}

// A board's emitters on our particle engine: copies of "full", which alone would keep 5000
// particles alive.
class BoardParticleTest : public testing::Test
{
protected:
    static constexpr size_t kMost = MP_Manager::kMaxBoardParticles;

    BoardParticleTest()
    {
        const auto file = folder.MakeFile("particles.ptc", R"(<particles>
            <emitter name="full" seed="2" loop="1">
              <type rate="5000" life_ms="1000" frames="a.png"/>
            </emitter></particles>)");
        // No work folder is given and no atlases are built, because these tests count particles
        // and draw nothing.
        manager.Initialization(1, 0, false, nullptr);
        manager.LoadEmitters(file.c_str());
        manager.StopAll();
    }

    // A copy set playing, as a board makes one.
    MP_Emitter* Play()
    {
        MP_Emitter* copy =
            manager.GetEmitter(manager.DuplicateEmitter(manager.FindEmitter("full")));
        copy->SetState(MP_Emitter::kPlaying);
        return copy;
    }
    // The board's updates; the particles alive in its emitters at play afterwards.
    size_t Run(int updates)
    {
        // A run of 150 updates of 10 ms lasts 1.5 seconds, longer than the one-second life of a
        // particle, so the number alive has time to settle.
        for (int update = 0; update < updates; ++update)
            manager.UpdateAll(10);
        return manager.LiveParticles();
    }
    // Asks the engine by handle, so it also sees particles of stopped emitters, which the
    // manager's LiveParticles leaves out.
    size_t Alive(std::initializer_list<const MP_Emitter*> some)
    {
        size_t sum = 0;
        for (const MP_Emitter* emitter : some)
            sum += engine.GetLiveParticleCount(emitter->GetHandle());
        return sum;
    }

    TempFolder folder;
    Platform::ParticleEngine engine;
    BlankImages images;
    // The initialiser uses the engine and the images, so this member has to stay below them.
    MP_Manager manager{engine, images};
};

TEST_F(BoardParticleTest, EachBoardInTurnHasTheWholeBound)
{
    // The first board: two copies and the loaded emitter itself, as the location board's hint.
    MP_Emitter* hint = manager.FindEmitter("full");
    hint->SetState(MP_Emitter::kPlaying);
    MP_Emitter* first[] = {Play(), Play()};
    EXPECT_EQ(Run(150), kMost);
    EXPECT_EQ(Alive({hint, first[0], first[1]}), kMost);

    // It goes: its hint, interrupted, is stopped with its particles; its copies are freed.
    hint->SetState(MP_Emitter::kInterrupted);
    Run(1);
    hint->SetState(MP_Emitter::kStopped);
    for (MP_Emitter* copy : first)
        manager.ReleaseEmitter(copy);
    // The stopped hint still holds particles in the engine. The next board reaching the whole
    // bound shows that they are not counted against it.
    EXPECT_GT(Alive({hint}), 0u);

    MP_Emitter* next[] = {Play(), Play()};
    EXPECT_EQ(Run(150), kMost);
    EXPECT_EQ(Alive({next[0], next[1]}), kMost);
}

TEST_F(BoardParticleTest, WhatAnEmitterGivesBackTheOthersTakeUp)
{
    MP_Emitter* a = Play();
    MP_Emitter* b = Play();
    EXPECT_EQ(Run(150), kMost);
    // While both play they share the bound, so one of them has less than all of it.
    EXPECT_LT(Alive({b}), kMost);

    // Stopped after an interruption it is no longer advanced and no longer counts.
    a->SetState(MP_Emitter::kInterrupted);
    Run(1);
    a->SetState(MP_Emitter::kStopped);
    EXPECT_EQ(Run(150), kMost);
    EXPECT_EQ(Alive({b}), kMost);

    // Played again it starts afresh, within what the others leave.
    a->SetState(MP_Emitter::kPlaying);
    // Playing a stopped emitter rewinds it, so its old particles are gone before the first update.
    EXPECT_EQ(Alive({a}), 0u);
    EXPECT_EQ(Run(150), kMost);
    // A copy comes with its source's particles: past the bound, nobody makes new ones.
    MP_Emitter* c = manager.GetEmitter(manager.DuplicateEmitter(b));
    // The copy counts at once, without being set playing here, and b's particles are now there
    // twice.
    EXPECT_GT(manager.LiveParticles(), kMost);
    const size_t over = Run(1);
    // Over the bound the total may only stay or shrink as particles die; the longer run below
    // brings it back to exactly the bound.
    EXPECT_LE(Run(1), over);
    EXPECT_EQ(Run(150), kMost);
    EXPECT_EQ(Alive({a, b, c}), kMost);
}

TEST(ParticleWrapper, AFileThatDoesNotOpenLeavesNoEmitters)
{
    // Only opening fails; the other calls keep the recording library's behaviour. The manager must
    // still answer queries afterwards, with a count of zero and a null search result.
    class Unopenable : public RecordingParticleLibrary
    {
    public:
        int Magic_OpenFile(const char*, Handle*) override { return Platform::kParticleError; }
    } library;
    BlankImages images;
    MP_Manager manager(library, images);
    EXPECT_EQ(manager.LoadEmitters("particles/particles_pak.ptc"), -2);
    EXPECT_EQ(manager.GetEmitterCount(), 0);
    EXPECT_EQ(manager.FindEmitter("hint"), nullptr);
}

} // namespace
} // namespace Vorn
