/*
 * Exercises the particle engine from emitter files to live particles, and the packing of their
 * frames into atlases. The fixture writes one small file to a temporary folder; Load() opens it,
 * walks to a folder and loads an emitter, and Particles() collects what is alive after the
 * updates. Expected counts follow from the rates, lifetimes and intervals in that file. Reading
 * particles or textures goes through a type locked in the engine, so each lock is paired with an
 * unlock. The parser and the packer are also tested alone, without an engine.
 */
#include "platform/particles/ParticleEngine.h"
#include "platform/particles/AtlasPacker.h"
#include "platform/particles/EmitterFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace Vorn::Platform;

// The tests rest on these numbers, so a change here changes their expectations. "spray" loops and
// has random ranges, "burst" ends and has a sub-emitter with an interval of its own, "warm" has a
// first interval to run ahead to, and "broken" has a rate that is not a number.
constexpr const char* kFile = R"(<particles>
  <emitter name="spray" seed="9" loop="1">
    <type rate="200" life_ms="100 400" speed="10 90" spread="90" gravity="30" spin="-90 90"
          size="1 0.5" color="FF102030 00FFFFFF" frames="a.png b.png" frame_size="8 8"/>
  </emitter>
  <folder name="effects">
    <emitter name="burst" seed="3" duration_ms="200">
      <type additive="1" rate="100" life_ms="300" frames="c.png" frame_size="16 16"/>
      <sub offset="5 0" interval_ms="0 100">
        <type rate="100" life_ms="50" frames="a.png" frame_size="8 8"/>
      </sub>
    </emitter>
    <folder name="deep">
      <emitter name="warm" interval1_ms="250">
        <type rate="40" life_ms="1000" speed="50" frames="a.png"/>
      </emitter>
    </folder>
    <emitter name="broken">
      <type rate="lots" frames="a.png"/>
    </emitter>
  </folder>
</particles>)";

// The engine with the test file open.
class ParticleEngineTest : public ::testing::Test
{
protected:
    ParticleEngineTest() { folder.MakeFile("particles.ptc", kFile); }

    // Opens the fixture's file in the given engine, so that two engines can each hold it.
    ParticleHandle Open(ParticleEngine& with)
    {
        ParticleHandle file = 0;
        EXPECT_EQ(with.Magic_OpenFile((folder.Path() / "particles.ptc").c_str(), &file),
                  kParticleSuccess);
        return file;
    }

    // Loads an emitter from a folder path ("" for the root, "effects/deep" ...).
    ParticleHandle Load(ParticleEngine& with, const std::string& path, const char* name)
    {
        const ParticleHandle file = Open(with);
        // The current folder belongs to the open file, so the walk begins at the root and then
        // enters one folder at a time.
        with.Magic_SetCurrentFolder(file, "");
        for (size_t start = 0; start < path.size();)
        {
            const size_t end = path.find('/', start);
            // For the last part find gives npos, and substr cuts the overlong count at the end of
            // the string.
            const std::string part = path.substr(start, end - start);
            with.Magic_SetCurrentFolder(file, part.c_str());
            start = end == std::string::npos ? path.size() : end + 1;
        }
        ParticleHandle emitter = 0;
        EXPECT_EQ(with.Magic_LoadEmitter(file, name, &emitter), kParticleSuccess) << name;
        return emitter;
    }

    // Every live particle of every part and type, in order.
    static std::vector<ParticleRecord> Particles(ParticleEngine& with, ParticleHandle emitter)
    {
        std::vector<ParticleRecord> all;
        for (int p = 0; p < with.Magic_GetEmitterCount(emitter); ++p)
        {
            const ParticleHandle part = with.Magic_GetEmitter(emitter, p);
            for (int t = 0; t < with.Magic_GetParticlesTypeCount(part); ++t)
            {
                // The call for the next particle takes no handle: it reads from the type locked
                // here and gives null at the end.
                with.Magic_LockParticlesType(part, t);
                while (const ParticleRecord* particle = with.Magic_GetNextParticle())
                    all.push_back(*particle);
                with.Magic_UnlockParticlesType();
            }
        }
        return all;
    }

    // Compares exactly and in order, without a tolerance, because a repeated run has to give
    // identical values.
    static bool Same(const std::vector<ParticleRecord>& a, const std::vector<ParticleRecord>& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].scale != b[i].scale ||
                a[i].angle != b[i].angle || a[i].color != b[i].color || a[i].frame != b[i].frame)
                return false;
        return true;
    }

    TempFolder folder;
    ParticleEngine engine;
};

TEST_F(ParticleEngineTest, FoldersListTheirEntriesAndLeadBackUp)
{
    const ParticleHandle file = Open(engine);
    ParticleFindRecord record;
    std::vector<std::string> seen;
    engine.Magic_SetCurrentFolder(file, "");
    // An entry with the emitter flag unset is a folder; it gets a slash in the list so that the
    // two kinds can be told apart.
    for (const char* name = engine.Magic_FindFirst(file, &record, 3); name;
         name = engine.Magic_FindNext(file, &record))
        seen.push_back(std::string(name) + (record.emitter ? "" : "/"));
    EXPECT_EQ(seen, (std::vector<std::string>{"spray", "effects/"}));

    engine.Magic_SetCurrentFolder(file, "effects");
    engine.Magic_SetCurrentFolder(file, "deep");
    EXPECT_STREQ(engine.Magic_FindFirst(file, &record, 3), "warm");
    engine.Magic_SetCurrentFolder(file, "..");
    EXPECT_STREQ(engine.Magic_FindFirst(file, &record, 3), "burst");
    engine.Magic_SetCurrentFolder(file, "..");
    // The step before already reached the root, so this one checks that going up from the root
    // stays there.
    engine.Magic_SetCurrentFolder(file, "..");
    EXPECT_STREQ(engine.Magic_FindFirst(file, &record, 3), "spray");

    // A search goes on where it was after a visit to a folder inside.
    EXPECT_STREQ(engine.Magic_FindNext(file, &record), "effects");
    // The inner search uses the same record as the outer one, so the place in the root's listing
    // must survive the record being written over.
    engine.Magic_SetCurrentFolder(file, "effects");
    EXPECT_STREQ(engine.Magic_FindFirst(file, &record, 3), "burst");
    engine.Magic_SetCurrentFolder(file, "..");
    // "effects" was the last entry of the root, so the resumed search is at its end.
    EXPECT_EQ(engine.Magic_FindNext(file, &record), nullptr);
}

TEST_F(ParticleEngineTest, FaultyEmittersAreNamedAndRefused)
{
    const ParticleHandle file = Open(engine);
    // One faulty emitter does not stop the file from opening. Its fault is kept as a message
    // naming both the emitter and the attribute.
    ASSERT_EQ(engine.FileErrors().size(), 1u);
    EXPECT_NE(engine.FileErrors()[0].find("\"broken\""), std::string::npos);
    EXPECT_NE(engine.FileErrors()[0].find("rate"), std::string::npos);
    engine.Magic_SetCurrentFolder(file, "effects");
    ParticleHandle emitter = 0;
    // A refused emitter and a name that does not exist give the same result to the caller.
    EXPECT_EQ(engine.Magic_LoadEmitter(file, "broken", &emitter), kParticleError);
    EXPECT_EQ(engine.Magic_LoadEmitter(file, "missing", &emitter), kParticleError);

    ParticleHandle other = 0;
    EXPECT_EQ(engine.Magic_OpenFile("no/such/file.ptc", &other), kParticleError);

    struct Case
    {
        const char* type;
        const char* fault;
    };
    // Each line has a single fault, and the second text must appear in the message. In the last
    // case the longest life counts: 5000 a second for 1001 ms comes to 5005 particles, just past
    // the limit, though rate and life are each allowed.
    const Case cases[] = {
        {R"(frames="a.png" life_ms="500 100")", "range"},
        {R"(frames="picture")", "frames"},
        {R"(frames="a.png" color="FFFFFF")", "color"},
        {R"(frames="a.png" shape="circle")", "shape"},
        {R"(frames="a.png" frame_size="0 8")", "frame_size"},
        {R"(frames="a.png" frame_mode="sometimes")", "frame_mode"},
        {R"(frames="a.png" speed="-3")", "speed"},
        // What the engine can hold: every live particle is moved at every step.
        {R"(frames="a.png" rate="9999999")", "rate (above 5000)"},
        {R"(frames="a.png" life_ms="9999999")", "life_ms (above 60000)"},
        {R"(frames="a.png" rate="5000" life_ms="500 1001")", "more than 5000 particles alive"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> errors;
        const auto parsed = EmitterFile::Parse(
            std::string("<p><emitter name=\"e\"><type ") + c.type + "/></emitter></p>", errors);
        ASSERT_TRUE(parsed);
        // The parser still returns the file and lists the emitter, but marks it as not valid.
        EXPECT_FALSE(parsed->Emitters()[0]->valid) << c.type;
        ASSERT_EQ(errors.size(), 1u) << c.type;
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
    std::vector<std::string> errors;
    // Text that is not well-formed XML gives no file at all, but still one message.
    EXPECT_FALSE(EmitterFile::Parse("<p><emitter name=\"e\">", errors));
    EXPECT_EQ(errors.size(), 1u);
}

TEST(EmitterFile, CountsBeyondWhatTheEngineHoldsRefuseTheEmitterOrTheFile)
{
    std::string frames;
    for (int i = 0; i < 1'100'000; ++i)
        frames += "f" + std::to_string(i) + ".png ";
    // Nine types are within the limit of 16. Used once in the emitter and once in its sub they
    // make 18, which shows that the count runs over both.
    std::string types;
    for (int i = 0; i < 9; ++i)
        types += "<type frames='a.png'/>";
    std::string subs;
    for (int i = 0; i < 100; ++i)
        subs += "<sub/>";
    struct Case
    {
        std::string emitter;
        const char* fault;
    };
    // In the last case the emitter and its sub may each have 3000 particles alive, which is
    // allowed alone; together they reach 6000.
    const Case cases[] = {
        {"<emitter name='e'><type frames='" + frames + "'/></emitter>", "frames (more than 256)"},
        {"<emitter name='e'>" + types + "<sub>" + types + "</sub></emitter>",
         "type count (more than 16)"},
        {"<emitter name='e'>" + subs + "</emitter>", "sub count (more than 15)"},
        {"<emitter name='e'><type frames='a.png' rate='3000' life_ms='1000'/><sub>"
         "<type frames='a.png' rate='3000' life_ms='1000'/></sub></emitter>",
         "more than 5000 particles alive"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> errors;
        const auto parsed = EmitterFile::Parse("<p>" + c.emitter + "</p>", errors);
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(parsed->Emitters()[0]->valid) << c.fault;
        // One message per emitter, even when the count is far past the limit.
        ASSERT_EQ(errors.size(), 1u) << c.fault;
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }

    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "<folder name='f'/>";
    std::vector<std::string> crowded;
    // The emitter comes after 5000 folders, so it falls among the entries left out. The first 4096
    // are kept and a single message covers the rest.
    const auto some = EmitterFile::Parse("<p>" + many + "<emitter name='e'/></p>", crowded);
    ASSERT_TRUE(some);
    EXPECT_EQ(some->Root().entries.size(), 4096u);
    EXPECT_EQ(crowded, std::vector<std::string>{
                           "more than 4096 folders and emitters: the rest are left out"});

    // Nesting TinyXML would recurse into until the stack runs out.
    std::string deep;
    // The folders are not closed either, yet the message must be about the depth: that check has
    // to come before the text is parsed as XML.
    for (int i = 0; i < 200'000; ++i)
        deep += "<folder name='f'>";
    std::vector<std::string> errors;
    EXPECT_FALSE(EmitterFile::Parse("<p>" + deep, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "refused: elements nested deeper than 256");
}

TEST_F(ParticleEngineTest, TheSameSeedGivesTheSameParticles)
{
    // A separate engine, so that equal particles cannot come from shared state.
    ParticleEngine second;
    const ParticleHandle a = Load(engine, "", "spray");
    const ParticleHandle b = Load(second, "", "spray");
    for (ParticleEngine* each : {&engine, &second})
    {
        const ParticleHandle emitter = each == &engine ? a : b;
        each->Magic_SetEmitterPosition(emitter, 100, 200);
        // Uneven steps, given alike to both engines. They add up to 196.5 ms, so at 200 a second
        // about 39 particles are born, and some of the short-lived ones are gone by the end.
        for (double step : {10.0, 16.0, 7.5, 33.0, 10.0, 120.0})
            EXPECT_TRUE(each->Magic_Update(emitter, step));
    }
    const auto first = Particles(engine, a);
    EXPECT_GT(first.size(), 20u);
    EXPECT_TRUE(Same(first, Particles(second, b)));

    // A restart plays the same run again.
    engine.Magic_Restart(a);
    // The position is not set again: the coordinates can only match if it outlasts the restart.
    for (double step : {10.0, 16.0, 7.5, 33.0, 10.0, 120.0})
        engine.Magic_Update(a, step);
    EXPECT_TRUE(Same(first, Particles(engine, a)));
}

TEST_F(ParticleEngineTest, AnEmitterKeepsAtMostTheRoomItIsGivenAlive)
{
    folder.MakeFile("full.ptc", R"(<particles><emitter name="full" seed="2" loop="1">
        <type rate="5000" life_ms="1000" frames="a.png"/></emitter></particles>)");
    // At 5000 a second and a life of 1000 ms, this emitter would fill the limit exactly.
    ParticleHandle file = 0;
    ASSERT_EQ(engine.Magic_OpenFile((folder.Path() / "full.ptc").c_str(), &file), kParticleSuccess);
    ParticleHandle full = 0;
    ASSERT_EQ(engine.Magic_LoadEmitter(file, "full", &full), kParticleSuccess);
    // The count the caller sees is what the emitter holds.
    const auto alive = [&](ParticleHandle emitter)
    {
        // Each count is checked against the particles actually listed, so the two ways of asking
        // cannot drift apart.
        const size_t count = engine.GetLiveParticleCount(emitter);
        EXPECT_EQ(count, Particles(engine, emitter).size());
        return count;
    };
    const auto run = [&](ParticleHandle emitter, int updates)
    {
        // 150 updates of 10 ms are 1.5 seconds, longer than a particle lives, so after such a run
        // none from before it is left.
        for (int i = 0; i < updates; ++i)
            engine.Magic_Update(emitter, 10);
    };
    // Until a room is given only the file's bounds hold.
    run(full, 150);
    EXPECT_EQ(alive(full), static_cast<size_t>(EmitterLimits::kMaxParticles));

    // A smaller room: the particles alive live out, and no new ones come past it.
    engine.SetParticleRoom(full, 300);
    run(full, 1);
    // Right after the room shrinks, the count may still be far above 300, because the living
    // particles are not removed.
    EXPECT_LE(alive(full), static_cast<size_t>(EmitterLimits::kMaxParticles));
    run(full, 150);
    EXPECT_EQ(alive(full), 300u);
    engine.Magic_Restart(full);
    // A restart clears the particles, while the run after it shows that the room of 300 still
    // holds.
    EXPECT_EQ(alive(full), 0u);
    run(full, 150);
    EXPECT_EQ(alive(full), 300u);

    // A copy comes with its source's particles and room.
    ParticleHandle copy = 0;
    ASSERT_EQ(engine.Magic_DuplicateEmitter(full, &copy), kParticleSuccess);
    EXPECT_EQ(alive(copy), 300u);
    // Running the copy past a full lifetime tells a copied room from particles that were merely
    // copied: without the room it would climb above 300.
    run(copy, 150);
    EXPECT_EQ(alive(copy), 300u);
    engine.Magic_Stop(copy);
    EXPECT_EQ(alive(copy), 0u);
    engine.Magic_UnloadEmitter(copy);
    // A handle that is no longer loaded counts as having no particles.
    EXPECT_EQ(engine.GetLiveParticleCount(copy), 0u);

    // Running ahead to the first interval keeps to the room too.
    const ParticleHandle warm = Load(engine, "effects/deep", "warm");
    engine.Magic_EmitterToInterval1(warm, nullptr);
    EXPECT_GT(alive(warm), 4u); // about 40 a second for 250 ms
    engine.SetParticleRoom(warm, 4);
    // Running ahead begins anew, so the particles from the call above do not count against the
    // room of 4.
    engine.Magic_EmitterToInterval1(warm, nullptr);
    EXPECT_EQ(alive(warm), 4u);
}

TEST_F(ParticleEngineTest, ARunWithoutLoopFinishesWhenItsLastParticleDies)
{
    const ParticleHandle burst = Load(engine, "effects", "burst");
    // Part 0 is the emitter itself, under its own handle, and its subs follow from 1.
    const ParticleHandle sub = engine.Magic_GetEmitter(burst, 1);
    ASSERT_EQ(engine.Magic_GetEmitterCount(burst), 2);
    EXPECT_EQ(engine.Magic_GetEmitter(burst, 0), burst);

    int updates = 0;
    bool subSeenOutside = false;
    // The second condition ends the loop if the emitter never finishes; the bounds below then
    // fail.
    while (engine.Magic_Update(burst, 10) && updates < 1000)
    {
        ++updates;
        if (!engine.Magic_InInterval(sub))
        {
            subSeenOutside = true;
            engine.Magic_LockParticlesType(sub, 0);
            // The sub is active from 0 to 100 ms only. Outside that interval its type can still be
            // locked but lists nothing.
            EXPECT_EQ(engine.Magic_GetNextParticle(), nullptr) << "a part out of its interval";
            engine.Magic_UnlockParticlesType();
        }
    }
    // 200 ms of emission, then particles of 300 ms die out.
    EXPECT_GE(updates, 45);
    // 200 ms and 300 ms make 500 ms, or 50 updates of 10 ms. One more is allowed for rounding, and
    // a few less because the last birth comes before the emission ends.
    EXPECT_LE(updates, 51);
    EXPECT_TRUE(subSeenOutside);
    EXPECT_TRUE(Particles(engine, burst).empty());

    // The loop mode decides over the file: looping never finishes.
    engine.Magic_Restart(burst);
    // The file gives this emitter no loop. 200 updates are two seconds, ten times its duration, so
    // it has to start over again and again to stay alive.
    engine.Magic_SetLoopMode(burst, 1);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(engine.Magic_Update(burst, 10));
}

TEST_F(ParticleEngineTest, AnInterruptedEmitterLetsItsParticlesLiveOut)
{
    const ParticleHandle spray = Load(engine, "", "spray");
    engine.Magic_Update(spray, 100);
    // 100 ms at 200 a second give about 20 particles to watch.
    const size_t live = Particles(engine, spray).size();
    ASSERT_GT(live, 0u);
    engine.Magic_SetInterrupt(spray, true);
    EXPECT_TRUE(engine.Magic_IsInterrupt(spray));
    EXPECT_TRUE(engine.Magic_Update(spray, 10));
    // Particles may die in this step but none may be born, so the number cannot grow.
    EXPECT_LE(Particles(engine, spray).size(), live);
    int updates = 0;
    // No particle lives longer than 400 ms, about 40 updates. The limit of 100 only keeps a
    // failure from looping forever.
    while (engine.Magic_Update(spray, 10))
        ASSERT_LT(++updates, 100);
    EXPECT_TRUE(Particles(engine, spray).empty());

    engine.Magic_SetInterrupt(spray, false);
    // Clearing the interrupt is enough to start emission again, even after the emitter has run
    // empty.
    EXPECT_TRUE(engine.Magic_Update(spray, 100));
    EXPECT_FALSE(Particles(engine, spray).empty());
    engine.Magic_Stop(spray);
    // Unlike an interrupt, a stop removes the living particles at once.
    EXPECT_TRUE(Particles(engine, spray).empty());
}

TEST_F(ParticleEngineTest, IntervalOneRunsTheEmitterAheadFromItsStart)
{
    const ParticleHandle warm = Load(engine, "effects/deep", "warm");
    const ParticleHandle spray = Load(engine, "", "spray");
    // Tells whether the emitter has a first interval to run to: "warm" gives interval1_ms in the
    // file and "spray" does not.
    EXPECT_TRUE(engine.Magic_IsInterval1(warm));
    EXPECT_FALSE(engine.Magic_IsInterval1(spray));

    // Moves the emitter past its first interval, so the call below has to begin from the start
    // instead of adding to this.
    engine.Magic_Update(warm, 500);
    engine.Magic_EmitterToInterval1(warm, nullptr);
    const auto ahead = Particles(engine, warm);
    EXPECT_NEAR(static_cast<double>(ahead.size()), 10, 1); // 40 a second for 250 ms

    engine.Magic_Restart(warm);
    EXPECT_TRUE(Particles(engine, warm).empty());
    engine.Magic_Update(warm, 250);
    // Running ahead must give the very particles that a single step of 250 ms gives after a
    // restart.
    EXPECT_TRUE(Same(ahead, Particles(engine, warm)));

    engine.Magic_Update(spray, 80);
    engine.Magic_EmitterToInterval1(spray, "ignored");
    // With no first interval to reach, the emitter is just put back to its start, and the
    // particles of the 80 ms are gone.
    EXPECT_TRUE(Particles(engine, spray).empty());
}

TEST_F(ParticleEngineTest, ThePositionModeCarriesLiveParticles)
{
    const ParticleHandle warm = Load(engine, "effects/deep", "warm");
    engine.Magic_SetEmitterPosition(warm, 10, 10);
    engine.Magic_Update(warm, 100);
    const auto before = Particles(engine, warm);
    ASSERT_FALSE(before.empty());

    engine.Magic_SetEmitterPosition(warm, 60, 10);
    // With the mode off, a move changes where new particles are born and leaves the living ones
    // where they are.
    EXPECT_TRUE(Same(before, Particles(engine, warm)));

    engine.Magic_SetEmitterPositionMode(warm, true);
    EXPECT_TRUE(engine.Magic_GetEmitterPositionMode(warm));
    engine.Magic_SetEmitterPosition(warm, 60, 110);
    const auto after = Particles(engine, warm);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        // Only the move made with the mode on is carried over: from (60, 10) to (60, 110). The
        // earlier shift of 50 in x is not caught up.
        EXPECT_FLOAT_EQ(after[i].x, before[i].x);
        EXPECT_FLOAT_EQ(after[i].y, before[i].y + 100);
    }
}

TEST_F(ParticleEngineTest, AtlasesHoldEveryFrameOnceAndCopiesKeepTheirTextureIds)
{
    const ParticleHandle spray = Load(engine, "", "spray");
    const ParticleHandle burst = Load(engine, "effects", "burst");
    // Both emitters are loaded first, so that their frames are there to pack. The atlases are 32
    // wide with a gap of 1 between frames.
    engine.Magic_CreateAtlases(32, 64, 1, 0.1f);
    EXPECT_EQ(engine.AtlasCount(), 1);

    // spray: two 8 x 8 frames on the first shelf; burst: one 16 x 16 then its sub's 8 x 8.
    engine.Magic_LockParticlesType(spray, 0);
    // Until the caller sets an id of its own, the type reports the number of its atlas.
    EXPECT_EQ(engine.Magic_GetTextureID(), 0);
    ASSERT_EQ(engine.Magic_GetTextureCount(), 2);
    const ParticleTexture* second = engine.Magic_GetTexture(1);
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->fileName, "b.png");
    EXPECT_EQ(second->storedBytes, nullptr);
    // The first frame takes 8 pixels and the gap one more, so the second runs from 9 to 17. Edges
    // are given as fractions of the atlas size.
    EXPECT_FLOAT_EQ(second->left, 9.0f / 32);
    EXPECT_FLOAT_EQ(second->right, 17.0f / 32);
    EXPECT_EQ(second->atlasWidth, 32);
    EXPECT_EQ(second->atlasHeight, 32); // 25 pixels used, the next power of two
    // An index past the last frame gives null.
    EXPECT_EQ(engine.Magic_GetTexture(2), nullptr);
    // Stands for the id of a texture the caller has made; the copy further down must report the
    // same one.
    engine.Magic_SetTextureID(7);
    engine.Magic_UnlockParticlesType();

    engine.Magic_LockParticlesType(burst, 0);
    const ParticleTexture* big = engine.Magic_GetTexture(0);
    EXPECT_FLOAT_EQ(big->left, 0);
    // Two frames with their gaps use 18 of the 32 pixels, so one 16 wide does not fit beside them.
    // The new shelf starts at 8 + 1 = 9 and ends at 25.
    EXPECT_FLOAT_EQ(big->top, 9.0f / 32); // the next shelf
    EXPECT_EQ(big->frameWidth, 16);
    engine.Magic_UnlockParticlesType();

    ParticleHandle copy = 0;
    ASSERT_EQ(engine.Magic_DuplicateEmitter(spray, &copy), kParticleSuccess);
    EXPECT_NE(copy, spray);
    EXPECT_STREQ(engine.Magic_GetEmitterName(copy), "spray");
    engine.Magic_LockParticlesType(copy, 0);
    EXPECT_EQ(engine.Magic_GetTextureID(), 7);
    engine.Magic_UnlockParticlesType();

    // The copy plays on its own.
    engine.Magic_Update(copy, 50);
    EXPECT_FALSE(Particles(engine, copy).empty());
    // The source was never updated, so particles there would mean that the two share state.
    EXPECT_TRUE(Particles(engine, spray).empty());
    engine.Magic_UnloadEmitter(copy);
    // A stale handle is answered with null and zero.
    EXPECT_EQ(engine.Magic_GetEmitterName(copy), nullptr);
    EXPECT_EQ(engine.Magic_GetEmitterCount(copy), 0);
}

TEST(AtlasPacker, TypesMoveToANewAtlasWholeAndOversizeFramesShrink)
{
    TypeFrames small, wide, huge;
    small.files = {"a.png", "b.png", "c.png"};
    small.width = small.height = 20;
    wide.files = {"d.png", "e.png"};
    wide.width = 40;
    wide.height = 10;
    huge.files = {"f.png"};
    huge.width = 300;
    huge.height = 100;
    // Atlases of 64 x 32 without a gap, so the positions below are plain sums of frame sizes.
    AtlasPacker packer(64, 32, 0);
    packer.Add(small); // 3 x 20 on one 64-wide shelf
    packer.Add(wide);  // cannot fit below (20 + 10 twice > 32): the next atlas
    packer.Add(huge);  // halved to 75 x 25, 37 x 12, then fits a fresh atlas
    // The atlas numbers, positions and heights are read only after Finish(). The packer writes
    // them into the TypeFrames passed to Add().
    packer.Finish();
    EXPECT_EQ(small.atlas, 0);
    EXPECT_EQ(wide.atlas, 1);
    EXPECT_EQ(huge.atlas, 2);
    EXPECT_EQ(packer.AtlasCount(), 3);
    // The packer changes the frame size in the type itself. It halves both sides, rounding down,
    // so 75 x 25 becomes 37 x 12.
    EXPECT_EQ(huge.width, 37);
    EXPECT_EQ(huge.height, 12);
    EXPECT_FLOAT_EQ(small.records[2].left, 40.0f / 64);
    // Two frames of 40 exceed the width of 64, so the second goes on a shelf of its own, 10 pixels
    // down.
    EXPECT_FLOAT_EQ(wide.records[1].top, 10.0f / 32);
    EXPECT_EQ(wide.records[1].atlasHeight, 32);
    // Heights are rounded up to a power of two: 12 rows give 16 here, and the 20 rows of the atlas
    // above give 32.
    EXPECT_EQ(huge.records[0].atlasHeight, 16);
}

TEST(AtlasPacker, TypesThatCannotFitAreLeftOutAndTheRestPacked)
{
    TypeFrames crowded, first, second, third;
    crowded.files.assign(300, "a.png"); // 300 frames of 1 x 1 with a gap of 1 exceed 16 x 16
    first.files = second.files = third.files = {"b.png"};
    first.width = second.width = third.width = 16;
    first.height = second.height = third.height = 16;
    // At most two atlases, each filled completely by a single 16 x 16 frame.
    AtlasPacker packer(16, 16, 1, 2);
    // Even an empty atlas has room for only 8 x 8 such frames with their gaps, so a new one would
    // not help either.
    EXPECT_FALSE(packer.Add(crowded));
    EXPECT_TRUE(packer.Add(first));
    EXPECT_TRUE(packer.Add(second));
    EXPECT_FALSE(packer.Add(third)) << "a third atlas is beyond the most allowed";
    packer.Finish();
    EXPECT_EQ(packer.AtlasCount(), 2);
    // An atlas of -1 and an empty record list mark a type that was left out. It also uses up no
    // atlas: the two accepted types still get numbers 0 and 1.
    EXPECT_EQ(crowded.atlas, -1);
    EXPECT_TRUE(crowded.records.empty());
    EXPECT_EQ(third.atlas, -1);
    EXPECT_EQ(second.atlas, 1);
    EXPECT_EQ(second.records.size(), 1u);
}

TEST_F(ParticleEngineTest, AParticleRectangleTurnsWithTheParticle)
{
    ParticleTexture texture;
    texture.frameWidth = 20;
    texture.frameHeight = 10;
    ParticleRecord particle;
    particle.x = 100;
    particle.y = 50;
    particle.scale = 2;
    ParticleCorners corners;
    engine.Magic_GetParticleRectangle(&particle, &texture, &corners);
    // The position is the centre. A 20 x 10 frame at scale 2 is 40 x 20, so the corners lie 20 and
    // 10 away from (100, 50). Corner 0 is the top left and corner 2 the bottom right.
    EXPECT_FLOAT_EQ(corners.x[0], 80);
    EXPECT_FLOAT_EQ(corners.y[0], 40);
    EXPECT_FLOAT_EQ(corners.x[2], 120);
    EXPECT_FLOAT_EQ(corners.y[2], 60);

    particle.angle = 90; // clockwise: the top-left corner goes to the top right
    engine.Magic_GetParticleRectangle(&particle, &texture, &corners);
    // With y pointing down, a clockwise quarter turn takes an offset (dx, dy) to (-dy, dx). Corner
    // 0 at (-20, -10) goes to (10, -20), which is (110, 30). The tolerance allows for rounding in
    // the sine and cosine.
    EXPECT_NEAR(corners.x[0], 110, 1e-4);
    EXPECT_NEAR(corners.y[0], 30, 1e-4);
    // Corner 3, the bottom left at (-20, 10), goes to (-10, -20) and so becomes the top left at
    // (90, 30).
    EXPECT_NEAR(corners.x[3], 90, 1e-4);
    EXPECT_NEAR(corners.y[3], 30, 1e-4);
}

} // namespace
