/*
 * Checks how sounds become playing instances and how those are mixed, using a memory device whose
 * output can be compared sample by sample. A sound is loaded into an id, instances are made from
 * that id, and each instance plays through a buffer of its own that shares the sound's data.
 * Volumes and pans set on the manager and on the instance meet in that buffer. Instance slots are
 * limited, and reclaiming them depends on elapsed time, so the tests drive a fake clock by hand.
 */
#include "framework/sound/DSoundManager.h"
#include "SoundTestFiles.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "platform/system/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using Vorn::DSoundManager;
using Vorn::SoundInstance;
using Vorn::Platform::MemoryAudioDevice;

namespace
{

// Four stereo frames, left value before right. One pass takes four output frames at 44100 Hz, so
// the Render(8) calls below outlast it.
const std::vector<int16_t> kStereoSource = {1000, -1000, 2000, -2000, 30000, -30000, 5, 7};

class DSoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vorn::Platform::SetClock(&clock_);
        clock_.SetMilliseconds(5000);
        WriteFile("sounds/a.wav", Wav16(2, 44100, kStereoSource));
        WriteFile("sounds/mono22.wav", Wav16(1, 22050, {100, 200, 300, 400}));
    }
    // The clock is set globally but lives in the fixture, so it must be unset before clock_ is
    // destroyed. TearDown runs before the members go.
    void TearDown() override { Vorn::Platform::SetClock(nullptr); }

    std::vector<int16_t> Render(size_t frames) { return device_->Render(frames); }

    SoundTempFolder folder_;
    Vorn::Platform::FakeClock clock_;
    std::shared_ptr<MemoryAudioDevice> device_ = std::make_shared<MemoryAudioDevice>();
    DSoundManager manager_{device_, false};
};

} // namespace

TEST_F(DSoundManagerTest, LoadByNameTakesIdsFromTheTopAndRemembersNames)
{
    EXPECT_EQ(manager_.LoadSound("sounds/a"), 255);
    EXPECT_EQ(manager_.LoadSound("sounds/mono22"), 254);
    std::filesystem::remove("sounds/a.wav");
    // The file is gone by now, so 255 comes from the remembered name and not from a new load.
    EXPECT_EQ(manager_.LoadSound("sounds/a"), 255);
    EXPECT_EQ(manager_.LoadSound("Sounds/A"), -1) << "names are compared exactly";
    // A missing name keeps its id, without a sound behind it.
    EXPECT_EQ(manager_.LoadSound("sounds/missing"), -1);
    // The failed "Sounds/A" before it did not use up an id, or this name would have got 252.
    EXPECT_EQ(manager_.LoadSound("sounds/missing"), 253);
    EXPECT_EQ(manager_.GetLoadedSoundCount(), 2);
    // The search for a free id gives the lowest one, while loading by name works down from 255.
    // The two meet only when the table fills up.
    EXPECT_EQ(manager_.GetFreeSoundId(), 0);
    // Ids run from 0 to 255, so 256 is the first one out of range and must be refused by loading,
    // lookup and the base settings alike.
    EXPECT_FALSE(manager_.LoadSound(256u, "sounds/a"));
    EXPECT_EQ(manager_.GetSoundInstance(256u), nullptr);
    EXPECT_EQ(manager_.GetSoundInstance(253u), nullptr);
    EXPECT_FALSE(manager_.SetBaseVolume(256u, 0.5));
    EXPECT_FALSE(manager_.SetBasePan(256u, 10));
}

TEST_F(DSoundManagerTest, WithoutADeviceEverythingWorksButNothingPlays)
{
    DSoundManager silent(std::shared_ptr<Vorn::Platform::AudioDevice>(), false);
    EXPECT_FALSE(silent.IsInitialized());
    EXPECT_EQ(silent.LoadSound("sounds/a"), 255);
    // Without a device slot 255 still counts as free after the first load, so the second name gets
    // the same id. An instance can be had from it all the same, which lets callers go on without
    // null checks.
    EXPECT_EQ(silent.LoadSound("sounds/mono22"), 255);
    SoundInstance* instance = silent.GetSoundInstance(255);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(false, false));
    EXPECT_FALSE(instance->IsPlaying());
    instance->SetVolume(0.5);
    instance->AdjustPitch(3);
    EXPECT_EQ(instance->GetVolume(), 0.5);
    // A bare nullptr picks the constructor taking a window pointer, because that conversion ranks
    // above building a shared_ptr. The case above therefore spells out an empty shared_ptr.
    DSoundManager windowless(nullptr, false);
    EXPECT_FALSE(windowless.IsInitialized());
    // With a window the default device opens (SDL's dummy driver under test).
    int window = 0;
    DSoundManager windowed(&window, false);
    EXPECT_TRUE(windowed.IsInitialized());
}

TEST_F(DSoundManagerTest, AnInstanceAtFullVolumeReproducesItsSource)
{
    const int id = manager_.LoadSound("sounds/a");
    SoundInstance* instance = manager_.GetSoundInstance(unsigned(id));
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->IsPlaying());
    ASSERT_TRUE(instance->Play(false, false));
    EXPECT_TRUE(instance->IsPlaying());
    std::vector<int16_t> expected = kStereoSource;
    // Six frames are rendered from a source of four, so the last two must be silent: 12 values in
    // all.
    expected.resize(12, 0);
    EXPECT_EQ(Render(6), expected);
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(DSoundManagerTest, VolumeToAttenuationFollowsTheLogCurveWithASilenceFloor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The curve is followed down to 0.044, which gives -1994; at 0.043 the result drops straight
    // to -10000. Zero, negative volumes and NaN land on that floor as well. NaN needs its own case
    // because every ordered comparison with it is false.
    const std::pair<double, int> cases[] = {
        {1.0, 0},       {0.5, -605},   {0.1, -1682},   {0.044, -1994}, {0.043, -10000},
        {0.02, -10000}, {0.0, -10000}, {-3.0, -10000}, {nan, -10000},
    };
    for (const auto& [volume, attenuation] : cases)
        EXPECT_EQ(DSoundManager::VolumeToAttenuation(volume), attenuation) << volume;
}

TEST_F(DSoundManagerTest, VolumesMultiplyAndPansAddOnTheInstanceBuffer)
{
    const unsigned id = unsigned(manager_.LoadSound("sounds/a"));
    manager_.SetBaseVolume(id, 0.5);
    manager_.SetBasePan(id, 300);
    auto* instance = static_cast<Vorn::DSoundInstance*>(manager_.GetSoundInstance(id));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Buffer()->Volume(), -605);
    EXPECT_EQ(instance->Buffer()->Pan(), 300);
    // Base 0.5 times 0.2 gives 0.1, hence -1682 on the buffer, while GetVolume returns the
    // instance's own 0.2 and not the product.
    instance->SetVolume(0.1 / 0.5);
    EXPECT_EQ(instance->Buffer()->Volume(), -1682);
    EXPECT_DOUBLE_EQ(instance->GetVolume(), 0.2);
    // The master change reaches an instance that already exists: 0.5 * 0.2 * 0.2 = 0.02, which is
    // below the silence floor.
    manager_.SetMasterVolume(0.02 / 0.1);
    EXPECT_EQ(instance->Buffer()->Volume(), -10000);
    // The base pan of 300 is added: 300 - 1300 = -1000. The 9900 tried next would make 10200 and
    // is refused whole, not cut to the limit.
    instance->SetPan(-1300);
    EXPECT_EQ(instance->Buffer()->Pan(), -1000);
    // Out of range the old pan stays.
    instance->SetPan(9900);
    EXPECT_EQ(instance->Buffer()->Pan(), -1000);
    // A new instance takes the id's base values again.
    manager_.SetMasterVolume(1.0);
    auto* other = static_cast<Vorn::DSoundInstance*>(manager_.GetSoundInstance(id));
    EXPECT_EQ(other->Buffer()->Volume(), -605);
    EXPECT_EQ(other->Buffer()->Pan(), 300);

    // The mix follows: full pan to the left silences the right side.
    instance->Release();
    // The base of 0.5 is made up by 2.0, giving full volume. Likewise -10300 plus the base 300 is
    // -10000, the far left and still in range.
    other->SetVolume(2.0);
    other->SetPan(-10300);
    other->Play(false, false);
    const std::vector<int16_t> out = Render(1);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 0);
}

TEST_F(DSoundManagerTest, PitchShiftsFromTheDefaultFrequencyWithinBounds)
{
    const unsigned id = unsigned(manager_.LoadSound("sounds/mono22"));
    auto* instance = static_cast<Vorn::DSoundInstance*>(manager_.GetSoundInstance(id));
    ASSERT_NE(instance, nullptr);
    // Each shift counts from the default 22050 Hz and not from the last result, so 12 given twice
    // stays at 44100. Twelve semitones double the rate. An octave down gives 11024, one less than
    // the exact half, so the rounding is pinned too. Shifts of 100 either way are held at 100 and
    // 100000.
    const std::pair<double, uint32_t> cases[] = {
        {12, 44100}, {12, 44100}, {-12, 11024}, {0, 22050}, {-100, 100}, {100, 100000}, {1, 23361},
    };
    for (const auto& [semitones, frequency] : cases)
    {
        instance->AdjustPitch(semitones);
        EXPECT_EQ(instance->Buffer()->Frequency(), frequency) << semitones;
    }
    // At twice its rate the 22050 Hz sound plays one source frame per output frame.
    instance->AdjustPitch(12);
    instance->Play(false, false);
    const std::vector<int16_t> out = Render(5);
    // Even positions are the left side of each frame. The fifth frame lies past the four source
    // samples and is silent.
    EXPECT_EQ((std::vector<int16_t>{out[0], out[2], out[4], out[6], out[8]}),
              (std::vector<int16_t>{100, 200, 300, 400, 0}));
}

TEST_F(DSoundManagerTest, AtMostThirtyTwoInstancesLiveAtOnce)
{
    const unsigned id = unsigned(manager_.LoadSound("sounds/a"));
    std::vector<SoundInstance*> live;
    for (int i = 0; i < 32; ++i)
    {
        live.push_back(manager_.GetSoundInstance(id));
        ASSERT_NE(live.back(), nullptr) << i;
        live.back()->Play(true, false);
    }
    EXPECT_EQ(manager_.GetSoundInstance(id), nullptr);
    clock_.Advance(5000);
    EXPECT_EQ(manager_.GetSoundInstance(id), nullptr) << "a sweep frees nothing alive";
    live[7]->Release();
    // The released slot is handed out once and then the table is full again. The pointer in
    // live[7] must not be used from here on.
    EXPECT_NE(manager_.GetSoundInstance(id), nullptr);
    EXPECT_EQ(manager_.GetSoundInstance(id), nullptr);
    // Thirty-one loops of the source add up.
    EXPECT_EQ(Render(1), (std::vector<int16_t>{31000, -31000}));
    live[0]->Play(true, false);
    // The other thirty loops are now at their second frame and alone add up to 60000, well past
    // the 16-bit range.
    EXPECT_EQ(Render(1), (std::vector<int16_t>{32767, -32768})) << "and clip";
}

TEST_F(DSoundManagerTest, FinishedAutoReleaseInstancesAreSweptOrTheirSlotTaken)
{
    const unsigned id = unsigned(manager_.LoadSound("sounds/a"));
    const auto* source = manager_.SoundBuffer(id);
    auto playOnce = [&]
    {
        SoundInstance* instance = manager_.GetSoundInstance(id);
        instance->Play(false, true);
        return instance;
    };
    playOnce();
    playOnce();
    Render(8);
    // The count covers the source and the two instances, finished but not yet freed: 1 + 2 = 3.
    EXPECT_EQ(source->DataUseCount(), 3);
    // Within a second only the first finished slot is taken again.
    clock_.Advance(1000);
    playOnce();
    // One finished instance was replaced by the new one and the other is still held, so the count
    // does not change.
    EXPECT_EQ(source->DataUseCount(), 3);
    Render(8);
    // Later a sweep frees every finished instance first.
    clock_.Advance(1);
    manager_.GetSoundInstance(id);
    EXPECT_EQ(source->DataUseCount(), 2);

    // With every slot alive, a finished auto-release instance gives its slot at once.
    std::vector<SoundInstance*> live;
    // Runs until nullptr says that the table is full.
    while (SoundInstance* instance = manager_.GetSoundInstance(id))
        live.push_back(instance);
    live.back()->Play(false, true);
    Render(8);
    EXPECT_NE(manager_.GetSoundInstance(id), nullptr);
}

TEST_F(DSoundManagerTest, StopAllSoundsKeepsAutoReleaseButStopClearsIt)
{
    const unsigned id = unsigned(manager_.LoadSound("sounds/a"));
    SoundInstance* swept = manager_.GetSoundInstance(id);
    SoundInstance* stopped = manager_.GetSoundInstance(id);
    swept->Play(true, true);
    stopped->Play(true, true);
    // Stop on the instance withdraws auto-release, so it stays with its holder. StopAllSounds
    // leaves the flag set, and a flagged instance counts as released as soon as it is silent.
    stopped->Stop();
    manager_.StopAllSounds();
    EXPECT_FALSE(swept->IsPlaying());
    EXPECT_TRUE(swept->IsReleased());
    EXPECT_FALSE(stopped->IsReleased());
    EXPECT_EQ(Render(1), (std::vector<int16_t>{0, 0}));
}

TEST_F(DSoundManagerTest, ReleasingASoundLetsItsPlayingInstancesFinish)
{
    const unsigned id = unsigned(manager_.LoadSound("sounds/a"));
    SoundInstance* instance = manager_.GetSoundInstance(id);
    instance->Play(false, false);
    Render(1);
    manager_.ReleaseSound(id);
    EXPECT_EQ(manager_.SoundBuffer(id), nullptr);
    EXPECT_EQ(manager_.GetSoundInstance(id), nullptr);
    EXPECT_EQ(manager_.LoadSound("sounds/mono22"), 255) << "the id and its name are free again";
    // The first frame was played before the release, so three frames, or six values, remain. The
    // instance's share of the data keeps them alive after the sound's id has gone to another file.
    const std::vector<int16_t> out = Render(4);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 6),
              std::vector<int16_t>(kStereoSource.begin() + 2, kStereoSource.end()));
    EXPECT_FALSE(instance->IsPlaying());
    manager_.ReleaseAllInstances();
    manager_.ReleaseAllSounds();
    EXPECT_EQ(manager_.GetLoadedSoundCount(), 0);
}

TEST_F(DSoundManagerTest, SystemVolumeIsTheDeviceOutputLevel)
{
    manager_.SetSystemVolume(0.5);
    // Half of a 65535 scale is 32767.5, cut to 32767. Reading it back gives slightly under 0.5,
    // hence the tolerance below.
    EXPECT_EQ(device_->OutputLevel(), 32767u);
    EXPECT_NEAR(manager_.GetSystemVolume(), 0.5, 1e-4);
    // Levels outside 0 to 1 are held at the nearer end.
    manager_.SetSystemVolume(7.0);
    EXPECT_EQ(manager_.GetSystemVolume(), 1.0);
    manager_.SetSystemVolume(-1.0);
    EXPECT_EQ(manager_.GetSystemVolume(), 0.0);
}
