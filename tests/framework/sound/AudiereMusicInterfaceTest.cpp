/*
 * Exercises music playback without sound hardware: songs are loaded from files made for each test,
 * and a memory device hands back the mixed samples. Results are read at two points, the volume
 * last sent to a song's stream and the rendered output, so both volume arithmetic and playing
 * position can be checked. Fades move on when Update is called, not with time, so no clock is
 * needed here.
 */
#include "framework/sound/AudiereMusicInterface.h"
#include "SoundTestFiles.h"
#include "platform/audio/MemoryAudioDevice.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Vorn::AudiereMusicInterface;
using Vorn::Platform::MemoryAudioDevice;

namespace
{

class AudiereMusicInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The constant song shows volume, since its output is 10000 times the volume sent. The
        // rising song shows position, since a rendered value tells which sample is playing.
        WriteFile("music/one.wav", Wav16(1, 44100, std::vector<int16_t>(1000, 10000)));
        WriteFile("music/two.wav", Wav16(1, 44100, {1, 2, 3, 4, 5, 6, 7, 8}));
        // This name differs from the file's in case and slash, so loading has to resolve both.
        ASSERT_TRUE(music_.LoadMusic(1, "Music\\One.wav"));
        ASSERT_TRUE(music_.LoadMusic(2, "music/two.wav"));
    }

    // Needs a loaded id, as the stream is used without a null check.
    float Sent(int id) const { return music_.GetStream(id)->Volume(); }

    // Runs updates and collects the volume sent after each.
    std::vector<float> Updates(int id, int count)
    {
        std::vector<float> sent;
        for (int i = 0; i < count; ++i)
        {
            music_.Update();
            sent.push_back(Sent(id));
        }
        return sent;
    }

    // Declared first so that it is destroyed last, after the device and the interface.
    SoundTempFolder folder_;
    std::shared_ptr<MemoryAudioDevice> device_ = std::make_shared<MemoryAudioDevice>();
    AudiereMusicInterface music_{device_};
};

} // namespace

TEST_F(AudiereMusicInterfaceTest, GarbageMusicIsToldOnceAndMissingMusicNot)
{
    WarningCapture warnings;
    WriteFile("music/garbage.ogg", std::string(4000, '\x5A'));
    WriteFile("music/garbage.wav", "RIFF....WAVEjunk");
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(music_.LoadMusic(3, "music/garbage.ogg"));
        EXPECT_FALSE(music_.LoadMusic(4, "music/garbage.wav"));
        EXPECT_FALSE(music_.LoadMusic(5, "music/missing.ogg"));
    }
    EXPECT_EQ(warnings.lines,
              (std::vector<std::string>{"music/garbage.ogg: not music that can be played",
                                        "music/garbage.wav: not music that can be played"}));
}

TEST_F(AudiereMusicInterfaceTest, LoadingReplacesTheSongOfAnIdAndFailsWithoutAFile)
{
    EXPECT_TRUE(music_.HasMusic(1));
    EXPECT_FALSE(music_.LoadMusic(3, "music/missing.ogg"));
    EXPECT_FALSE(music_.HasMusic(3));
    EXPECT_FALSE(music_.LoadMusic(3, "../outside.wav"));
    ASSERT_TRUE(music_.LoadMusic(1, "music/two.wav"));
    // Both volumes must be 1.0 for samples to come out unchanged: the master starts at 0.5 and a
    // song's own volume at 0.
    music_.SetVolume(1.0);
    music_.SetSongVolume(1, 1.0);
    music_.PlayMusic(1, 0, true);
    // The mono samples 1 and 2 go to both sides. The replaced song would have given 10000.
    EXPECT_EQ(device_->Render(2), (std::vector<int16_t>{1, 1, 2, 2}));
    music_.UnloadMusic(1);
    EXPECT_FALSE(music_.HasMusic(1));
    EXPECT_EQ(device_->Render(1), (std::vector<int16_t>{0, 0}));
    AudiereMusicInterface silent{std::shared_ptr<Vorn::Platform::AudioDevice>()};
    EXPECT_FALSE(silent.LoadMusic(1, "music/two.wav"));
}

TEST_F(AudiereMusicInterfaceTest, PlayingSendsSongTimesMasterVolume)
{
    EXPECT_EQ(music_.MasterVolume(), 0.5f);
    music_.PlayMusic(1, 0, false);
    EXPECT_TRUE(music_.IsPlaying(1));
    EXPECT_EQ(Sent(1), 0.0f) << "a song never given a volume plays silently";
    music_.SetSongVolume(1, 2.0);
    EXPECT_EQ(Sent(1), 0.5f) << "cut to the max volume 1.0, times the master 0.5";
    music_.SetSongVolume(1, 0.3);
    EXPECT_EQ(Sent(1), 0.3f * 0.5f);
    // 0.3 * 0.5 = 0.15 turns 10000 into 1500; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(device_->Render(1)[0], 10000 * 0.15, 1);
}

TEST_F(AudiereMusicInterfaceTest, MasterVolumeReachesPlayingSongsOnly)
{
    music_.SetSongVolume(1, 0.8);
    music_.SetSongVolume(2, 0.8);
    music_.PlayMusic(1, 0, false);
    // Song 1 is sent 0.8 * 0.25 = 0.2 at once. Song 2 stays at 0.4 until its own volume is next
    // set.
    music_.SetVolume(0.25);
    EXPECT_EQ(Sent(1), 0.8f * 0.25f);
    EXPECT_EQ(Sent(2), 0.8f * 0.5f) << "a stopped song keeps what it was sent";
    music_.SetSongVolume(2, 0.8);
    EXPECT_EQ(Sent(2), 0.8f * 0.25f);
}

TEST_F(AudiereMusicInterfaceTest, FadesStepOncePerUpdateAndEndAtTheirBound)
{
    music_.SetVolume(1.0);
    music_.FadeIn(1, -1, 0.3, false);
    EXPECT_TRUE(music_.IsPlaying(1));
    EXPECT_EQ(Sent(1), 0.0f);
    // The fourth step would reach 1.2 and is cut to the maximum of 1.0.
    const std::vector<float> in = Updates(1, 5);
    EXPECT_FLOAT_EQ(in[0], 0.3f);
    EXPECT_FLOAT_EQ(in[1], 0.6f);
    EXPECT_FLOAT_EQ(in[2], 0.9f);
    EXPECT_FLOAT_EQ(in[3], 1.0f);
    EXPECT_FLOAT_EQ(in[4], 1.0f);

    // Without stopping, a faded-out song goes on at volume 0.
    music_.FadeOut(1, false, 0.4);
    // From 1.0 the steps give 0.6 and 0.2; the next would be -0.2 and is held at 0.
    EXPECT_EQ(Updates(1, 4), (std::vector<float>{0.6f, 0.2f, 0.0f, 0.0f}));
    EXPECT_TRUE(music_.IsPlaying(1));

    // A fade-in goes on from the song's volume; a fade-out that stops ends it.
    music_.SetSongMaxVolume(1, 0.5);
    music_.FadeIn(1, 0, 0.2, false);
    // The third step would give 0.6, past the new maximum of 0.5.
    EXPECT_EQ(Updates(1, 3), (std::vector<float>{0.2f, 0.4f, 0.5f}));
    music_.FadeOutAll(true, 0.25);
    // Two steps of 0.25 take 0.5 to 0, where the stop flag ends the song.
    EXPECT_EQ(Updates(1, 3), (std::vector<float>{0.25f, 0.0f, 0.0f}));
    EXPECT_FALSE(music_.IsPlaying(1));
}

TEST_F(AudiereMusicInterfaceTest, PauseAndResumeKeepThePlace)
{
    music_.UnloadMusic(1);
    music_.SetVolume(1.0);
    music_.SetSongVolume(2, 1.0);
    music_.ResumeMusic(2);
    EXPECT_FALSE(music_.IsPlaying(2)) << "resuming a song that was not paused does nothing";
    // Starting at offset 2 skips the samples 1 and 2, so 3 is heard first.
    music_.PlayMusic(2, 2, true);
    EXPECT_EQ(device_->Render(2), (std::vector<int16_t>{3, 3, 4, 4}));
    music_.PauseAllMusic();
    EXPECT_FALSE(music_.IsPlaying(2));
    EXPECT_EQ(device_->Render(1), (std::vector<int16_t>{0, 0}));
    music_.ResumeAllMusic();
    // The silent frame rendered during the pause did not move the place: after 4 comes 5.
    EXPECT_EQ(device_->Render(2), (std::vector<int16_t>{5, 5, 6, 6}));
    music_.StopAllMusic();
    EXPECT_FALSE(music_.IsPlaying(2));
    music_.UnloadAllMusic();
    EXPECT_FALSE(music_.HasMusic(2));
    EXPECT_FALSE(music_.HasMusic(1));
}
